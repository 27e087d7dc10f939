#include "tillerkit/support/TexturePixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tillerkit/support/Texture2D.h"

namespace {

struct Packing {
  std::uint8_t r, g, b, a;
  std::uint16_t rgb565, rgba4444, rgb5a1;
};

TEST(TexturePixels, SixteenBitPackingsKeepTheHighBits) {
  const Packing cases[] = {
      {255, 255, 255, 255, 0xFFFF, 0xFFFF, 0xFFFF},
      {0, 0, 0, 0, 0x0000, 0x0000, 0x0000},
      // Red at half alpha: five red bits and the alpha bit in 5-5-5-1.
      {255, 0, 0, 128, 0xF800, 0xF008, 0xF801},
      {0, 255, 0, 127, 0x07E0, 0x0F07, 0x07C0},
      {0, 0, 255, 255, 0x001F, 0x00FF, 0x003F},
      {0x88, 0x44, 0x22, 0x11, 0x8A24, 0x8421, 0x8A08},
  };
  for (const Packing& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.r) << "," << int(c.g) << "," << int(c.b) << ","
                                    << int(c.a));
    EXPECT_EQ(packRGB565(c.r, c.g, c.b), c.rgb565);
    EXPECT_EQ(packRGBA4444(c.r, c.g, c.b, c.a), c.rgba4444);
    EXPECT_EQ(packRGB5A1(c.r, c.g, c.b, c.a), c.rgb5a1);
  }
}

TEST(TexturePixels, ConvertedBuffersHaveTheFormatsPixelSize) {
  const std::vector<std::uint8_t> rgba{255, 0, 0, 128, 1, 2, 3, 4};
  EXPECT_EQ(convertPixels(rgba, PIXEL_FORMAT_RGBA8888), rgba);
  EXPECT_EQ(convertPixels(rgba, PIXEL_FORMAT_A8), (std::vector<std::uint8_t>{128, 4}));
  const std::vector<std::uint8_t> packed = convertPixels(rgba, PIXEL_FORMAT_RGB5A1);
  ASSERT_EQ(packed.size(), 4u);
  std::uint16_t first = 0;
  std::memcpy(&first, packed.data(), 2);
  EXPECT_EQ(first, 0xF801);
  EXPECT_TRUE(convertPixels(rgba, PIXEL_FORMAT_PVRTC4).empty());
}

TEST(TexturePixels, PicturesArePremultipliedAsTheirAlphaSays) {
  RgbaImage bitmap(1, 1);
  const std::uint8_t pixel[] = {200, 100, 50, 128};
  std::copy(pixel, pixel + 4, bitmap.pixels.begin());
  // Copied or converted where they are, the pixels come out alike; taken,
  // the picture is left without pixels.
  const auto premultiplied = [&](ImageAlpha alpha) {
    const std::vector<std::uint8_t> copied = premultipliedPixels(PlatformImage(bitmap, alpha));
    PlatformImage taken(bitmap, alpha);
    EXPECT_EQ(takePremultipliedPixels(taken), copied);
    EXPECT_FALSE(taken.hasBitmap());
    return copied;
  };
  EXPECT_EQ(premultiplied(ImageAlpha::Last), (std::vector<std::uint8_t>{100, 50, 25, 128}));
  EXPECT_EQ(premultiplied(ImageAlpha::PremultipliedLast),
            (std::vector<std::uint8_t>{200, 100, 50, 128}));
  EXPECT_EQ(premultiplied(ImageAlpha::None), (std::vector<std::uint8_t>{200, 100, 50, 255}));
  EXPECT_EQ(premultiplied(ImageAlpha::Only), (std::vector<std::uint8_t>{0, 0, 0, 128}));
}

TEST(TexturePixels, HalvingAveragesBlocksAndDropsAnOddEdge) {
  // 3 x 2 pixels: a 2 x 2 block of 0, 10, 20, 30 in every channel, and a
  // third column that an odd width drops.
  const std::vector<std::uint8_t> rgba{
      0,  0,  0,  0,  10, 10, 10, 10, 99, 99, 99, 99,
      20, 20, 20, 20, 30, 30, 30, 30, 99, 99, 99, 99,
  };
  EXPECT_EQ(halvePixels(rgba, 3, 2), (std::vector<std::uint8_t>{15, 15, 15, 15}));
}

// Shrinking averages what each new pixel covers (transparent pixels lend no
// colour); enlarging repeats the pixel under each new one.
TEST(TexturePixels, ResamplingCoversTheOldPixels) {
  // Two pixels in a row: opaque red, transparent green.
  const std::vector<std::uint8_t> pair = {255, 0, 0, 255, 0, 255, 0, 0};
  EXPECT_EQ(resamplePixels(pair, 2, 1, 1, 1), (std::vector<std::uint8_t>{255, 0, 0, 128}));
  EXPECT_EQ(resamplePixels(pair, 2, 1, 4, 1),
            (std::vector<std::uint8_t>{255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0}));
  // Three grey levels into two: the middle one is shared half and half.
  const std::vector<std::uint8_t> greys = {0, 0, 0, 255, 90, 90, 90, 255, 180, 180, 180, 255};
  EXPECT_EQ(resamplePixels(greys, 3, 1, 2, 1),
            (std::vector<std::uint8_t>{30, 30, 30, 255, 150, 150, 150, 255}));
}

TEST(TexturePixels, PvrtcImagesTakeAtLeastThirtyTwoBytes) {
  EXPECT_EQ(pvrtcDataSize(8, 2), 32);
  EXPECT_EQ(pvrtcDataSize(8, 4), 32);
  EXPECT_EQ(pvrtcDataSize(16, 2), 64);
  EXPECT_EQ(pvrtcDataSize(512, 4), 131072);
}

}  // namespace
