#include "resgen/PixelPacking.h"

#include <gtest/gtest.h>

namespace {

using resgen::PixelFormat;

struct PackingCase {
  PixelFormat format;
  std::uint8_t r, g, b, a;
  std::uint16_t expected;
};

// The 16-bit values keep the top bits of each component.
TEST(PixelPacking, SixteenBitValuesKeepTheTopBits) {
  const PackingCase cases[] = {
      {PixelFormat::RGB565, 255, 255, 255, 255, 0xFFFF},
      {PixelFormat::RGB565, 0, 255, 0, 255, 0x07E0},
      {PixelFormat::RGB565, 0x80, 0x40, 0x08, 0, 0x8201},
      {PixelFormat::RGBA4444, 255, 255, 255, 255, 0xFFFF},
      {PixelFormat::RGBA4444, 0x12, 0x34, 0x56, 0x78, 0x1357},
      {PixelFormat::RGB5A1, 255, 0, 0, 128, 0xF801},
      {PixelFormat::RGB5A1, 255, 255, 255, 127, 0xFFFE},
  };
  for (const PackingCase& c : cases) {
    const resgen::Picture pixel{1, 1, {c.r, c.g, c.b, c.a}};
    const std::vector<std::uint8_t> bytes = resgen::packPixels(pixel, c.format);
    ASSERT_EQ(bytes.size(), 2u);
    EXPECT_EQ(bytes[0] | bytes[1] << 8, c.expected)
        << "format " << static_cast<int>(c.format) << " pixel " << int(c.r) << "," << int(c.g)
        << "," << int(c.b) << "," << int(c.a);
  }
}

TEST(PixelPacking, ByteFormatsKeepTheirComponents) {
  const resgen::Picture picture{2, 1, {1, 2, 3, 4, 5, 6, 7, 8}};
  EXPECT_EQ(resgen::packPixels(picture, PixelFormat::RGBA8888), picture.pixels);
  EXPECT_EQ(resgen::packPixels(picture, PixelFormat::A8), (std::vector<std::uint8_t>{4, 8}));
}

}  // namespace
