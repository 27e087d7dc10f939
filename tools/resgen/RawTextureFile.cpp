#include "resgen/RawTextureFile.h"

#include "resgen/PixelPacking.h"

namespace resgen {

std::vector<std::uint8_t> encodeRawTexture(const Picture& picture, PixelFormat format) {
  auto low = [](int value) { return static_cast<std::uint8_t>(value & 0xFF); };
  auto high = [](int value) { return static_cast<std::uint8_t>((value >> 8) & 0xFF); };
  std::vector<std::uint8_t> bytes{0,
                                  0,
                                  low(picture.width),
                                  high(picture.width),
                                  low(picture.height),
                                  high(picture.height),
                                  static_cast<std::uint8_t>(format)};
  const std::vector<std::uint8_t> pixels = packPixels(picture, format);
  bytes.insert(bytes.end(), pixels.begin(), pixels.end());
  return bytes;
}

}  // namespace resgen
