/*
 * Checks a generated hole texture: a black veil whose alpha is 0 at the centre and rises with
 * distance, a radius that depends on the device, and the refusal of a two-byte pixel format.
 */
#include "tillerkit/support/BOTexture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tillerkit/base/Diagnostics.h"

namespace {

// The alpha of pixel (x, y) of a hole texture of that size.
int veilAlpha(const std::vector<std::uint8_t>& pixels, int width, int x, int y) {
  // Rows are packed, four bytes a pixel with alpha last: at width 400, pixel (100, 50) has its
  // alpha at (50 * 400 + 100) * 4 + 3 = 80403.
  return pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                    4 +
                3];
}

TEST(BOTexture, HoleIsClearAtItsCentreAndDarkensOutwards) {
  BOTexture texture;
  texture.setP(Vector{100.7f, 50.2f});  // the centre pixel is (100, 50)
  const int width = 400;
  const int height = 200;
  // The filler is not zero, so the zeros expected below must have been written by the generator.
  std::vector<std::uint8_t> pixels(static_cast<size_t>(width * height * 4), 0xEE);
  texture.generateWithWidthHeightFormatData(width, height, PIXEL_FORMAT_RGBA8888, pixels.data());
  EXPECT_EQ(veilAlpha(pixels, width, 100, 50), 0);
  EXPECT_EQ(veilAlpha(pixels, width, 180, 50), 133);  // at the radius of 80
  EXPECT_EQ(veilAlpha(pixels, width, 100, 130), 133);
  EXPECT_EQ(veilAlpha(pixels, width, 399, 199), 194);  // far: towards 200
  EXPECT_EQ(pixels[0] | pixels[1] | pixels[2], 0);  // black
}

TEST(BOTexture, HoleRadiusFollowsTheDevice) {
  // Each flag doubles the radius, so both give four times 80.
  EXPECT_EQ(BOTexture::holeRadius(false, false), 80);
  EXPECT_EQ(BOTexture::holeRadius(true, false), 160);
  EXPECT_EQ(BOTexture::holeRadius(false, true), 160);
  EXPECT_EQ(BOTexture::holeRadius(true, true), 320);
}

TEST(BOTexture, OnlyFourBytePixelsAreWritten) {
  BOTexture texture;
  std::vector<std::uint8_t> pixels(8, 0xEE);
  AssertionCapture capture;
  texture.generateWithWidthHeightFormatData(2, 2, PIXEL_FORMAT_RGB565, pixels.data());
  EXPECT_EQ(capture.count(), 1);
  EXPECT_EQ(pixels, std::vector<std::uint8_t>(8, 0xEE));
}

}  // namespace
