/*
 * Hands the pixels and row width to convertPixels, with the format as its number.
 */
#include "resgen/PixelPacking.h"

#include "tillerkit/support/TexturePixels.h"

namespace resgen {

std::vector<std::uint8_t> packPixels(const Picture& picture, PixelFormat format) {
  return convertPixels(picture.pixels, picture.width, static_cast<int>(format));
}

}  // namespace resgen
