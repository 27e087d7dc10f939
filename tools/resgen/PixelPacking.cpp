#include "resgen/PixelPacking.h"

#include "resgen/ManifestValues.h"

namespace resgen {

std::uint16_t packRGB565(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<std::uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

std::uint16_t packRGBA4444(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  return static_cast<std::uint16_t>((r >> 4) << 12 | (g >> 4) << 8 | (b >> 4) << 4 | (a >> 4));
}

std::uint16_t packRGB5A1(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  return static_cast<std::uint16_t>((r >> 3) << 11 | (g >> 3) << 6 | (b >> 3) << 1 | (a >> 7));
}

namespace {

std::uint16_t pack16(PixelFormat format, const std::uint8_t* p) {
  switch (format) {
    case PixelFormat::RGB565:
      return packRGB565(p[0], p[1], p[2]);
    case PixelFormat::RGBA4444:
      return packRGBA4444(p[0], p[1], p[2], p[3]);
    default:
      return packRGB5A1(p[0], p[1], p[2], p[3]);
  }
}

}  // namespace

std::vector<std::uint8_t> packPixels(const Picture& picture, PixelFormat format) {
  const size_t count = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
  std::vector<std::uint8_t> out;
  out.reserve(count * static_cast<size_t>(bytesPerPixel(format)));
  for (size_t i = 0; i < count; ++i) {
    const std::uint8_t* p = picture.pixels.data() + i * 4;
    switch (format) {
      case PixelFormat::RGBA8888:
        out.insert(out.end(), p, p + 4);
        break;
      case PixelFormat::A8:
        out.push_back(p[3]);
        break;
      default: {
        const std::uint16_t value = pack16(format, p);
        out.push_back(static_cast<std::uint8_t>(value & 0xFF));
        out.push_back(static_cast<std::uint8_t>(value >> 8));
        break;
      }
    }
  }
  return out;
}

}  // namespace resgen
