/*
 * Checks packPixels against the loader's convertPixels for the 16-bit formats, and against
 * components written out by hand for the byte formats.
 */
#include "resgen/PixelPacking.h"

#include <gtest/gtest.h>

#include "tillerkit/support/TexturePixels.h"

namespace {

using resgen::PixelFormat;

// The generator packs as the game's own loader does (dithered by the
// picture's rows), as little-endian 16-bit values.
TEST(PixelPacking, SixteenBitValuesAreTheLoadersPacking) {
  // The product is cut to a byte (7 * 37 = 259 becomes 3); as 37 is odd, all 60 components differ.
  resgen::Picture picture{5, 3, {}};
  for (int i = 0; i < 5 * 3 * 4; ++i) picture.pixels.push_back(static_cast<std::uint8_t>(i * 37));
  for (PixelFormat format : {PixelFormat::RGB565, PixelFormat::RGBA4444, PixelFormat::RGB5A1}) {
    // The cast needs PixelFormat's numbers to be those convertPixels takes.
    EXPECT_EQ(resgen::packPixels(picture, format),
              convertPixels(picture.pixels, picture.width, static_cast<int>(format)));
  }
  const resgen::Picture red{1, 1, {255, 0, 0, 255}};
  // Full red is 31 << 11 = 0xF800, stored low byte first.
  EXPECT_EQ(resgen::packPixels(red, PixelFormat::RGB565), (std::vector<std::uint8_t>{0x00, 0xF8}));
}

TEST(PixelPacking, ByteFormatsKeepTheirComponents) {
  const resgen::Picture picture{2, 1, {1, 2, 3, 4, 5, 6, 7, 8}};
  EXPECT_EQ(resgen::packPixels(picture, PixelFormat::RGBA8888), picture.pixels);
  // A8 keeps each pixel's fourth component, here 4 and 8.
  EXPECT_EQ(resgen::packPixels(picture, PixelFormat::A8), (std::vector<std::uint8_t>{4, 8}));
}

}  // namespace
