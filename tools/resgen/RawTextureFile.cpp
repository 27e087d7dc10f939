/*
 * Packs the pixels first, then passes them with the picture's size and format number to
 * makeRawTextureFile.
 */
#include "resgen/RawTextureFile.h"

#include "resgen/PixelPacking.h"
#include "tillerkit/support/RawTextureFile.h"

namespace resgen {

std::vector<std::uint8_t> encodeRawTexture(const Picture& picture, PixelFormat format) {
  return makeRawTextureFile(picture.width, picture.height, static_cast<int>(format),
                            packPixels(picture, format));
}

}  // namespace resgen
