#include "tillerkit/support/TexturePixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tillerkit/support/Texture2D.h"

namespace {

// A block of `width` x `height` pixels all of one colour.
std::vector<std::uint8_t> flat(int width, int height, std::array<std::uint8_t, 4> pixel) {
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), pixel.begin(), pixel.end());
  return rgba;
}

std::uint16_t shortAt(const std::vector<std::uint8_t>& packed, std::size_t i) {
  std::uint16_t value = 0;
  std::memcpy(&value, &packed[i * 2], 2);
  return value;
}

// One component of a packed pixel back in 0-255, as the GL widens it.
double widened(std::uint16_t value, int shift, int levels) {
  return ((value >> shift) & levels) * 255.0 / levels;
}

struct Component {
  int format, shift, levels;
};

const Component kComponents[] = {
    {PIXEL_FORMAT_RGB565, 11, 31},   {PIXEL_FORMAT_RGB565, 5, 63},   {PIXEL_FORMAT_RGB565, 0, 31},
    {PIXEL_FORMAT_RGBA4444, 12, 15}, {PIXEL_FORMAT_RGBA4444, 8, 15}, {PIXEL_FORMAT_RGBA4444, 4, 15},
    {PIXEL_FORMAT_RGBA4444, 0, 15},  {PIXEL_FORMAT_RGB5A1, 11, 31},  {PIXEL_FORMAT_RGB5A1, 6, 31},
    {PIXEL_FORMAT_RGB5A1, 1, 31},
};

// The levels a format holds exactly come out as they are at every place of
// the pattern; the 16-bit values are native-order, components high to low.
TEST(TexturePixels, SixteenBitPackingsKeepTheLevelsTheyHold) {
  struct Case {
    std::array<std::uint8_t, 4> pixel;
    int format;
    std::uint16_t packed;
  };
  const Case cases[] = {
      {{255, 255, 255, 255}, PIXEL_FORMAT_RGB565, 0xFFFF},
      {{255, 255, 255, 255}, PIXEL_FORMAT_RGBA4444, 0xFFFF},
      {{255, 255, 255, 255}, PIXEL_FORMAT_RGB5A1, 0xFFFF},
      {{0, 0, 0, 0}, PIXEL_FORMAT_RGBA4444, 0x0000},
      {{255, 0, 0, 255}, PIXEL_FORMAT_RGB565, 0xF800},
      {{0, 255, 0, 255}, PIXEL_FORMAT_RGB565, 0x07E0},
      {{0, 0, 255, 255}, PIXEL_FORMAT_RGB5A1, 0x003F},
      {{0x88, 0x44, 0x22, 0x11}, PIXEL_FORMAT_RGBA4444, 0x8421},
      {{0xEE, 0x00, 0xFF, 0xFF}, PIXEL_FORMAT_RGBA4444, 0xE0FF},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> packed = packPixels(flat(4, 4, c.pixel), 4, c.format);
    ASSERT_EQ(packed.size(), 32u);
    for (std::size_t i = 0; i < 16; ++i) {
      EXPECT_EQ(shortAt(packed, i), c.packed) << "format " << c.format << " pixel " << i;
    }
  }
}

// A colour between two levels takes the one below or the one above, mixed
// by the pattern so that a block of it keeps its mean: a smooth gradient
// stays smooth instead of falling into bands of the levels.
TEST(TexturePixels, SixteenBitPackingsDitherBetweenTheNearestLevels) {
  for (const Component& c : kComponents) {
    for (int value = 0; value < 256; value += 5) {
      const std::uint8_t v = static_cast<std::uint8_t>(value);
      // White at alpha `value` where the format has a full alpha.
      const std::uint8_t alpha = c.format == PIXEL_FORMAT_RGBA4444 ? v : 255;
      const std::vector<std::uint8_t> packed =
          packPixels(flat(8, 8, {v, v, v, alpha}), 8, c.format);
      const double step = 255.0 / c.levels;
      double sum = 0;
      for (std::size_t i = 0; i < 64; ++i) {
        const double level = widened(shortAt(packed, i), c.shift, c.levels);
        EXPECT_LT(std::abs(level - value), step + 1e-9) << c.format << " " << c.shift;
        sum += level;
      }
      EXPECT_NEAR(sum / 64, value, step / 16 + 0.5)
          << "format " << c.format << " shift " << c.shift << " value " << value;
    }
  }
}

// Premultiplied colours never exceed their alpha (that would add light where
// the picture is translucent), and where alpha falls to nothing, so does the
// colour.
TEST(TexturePixels, DitheredColoursStayWithinTheirAlpha) {
  for (int a = 0; a < 256; a += 3) {
    for (int format : {PIXEL_FORMAT_RGBA4444, PIXEL_FORMAT_RGB5A1}) {
      const std::uint8_t alpha = static_cast<std::uint8_t>(a);
      const std::vector<std::uint8_t> packed =
          packPixels(flat(4, 4, {alpha, alpha, alpha, alpha}), 4, format);
      for (std::size_t i = 0; i < 16; ++i) {
        const std::uint16_t p = shortAt(packed, i);
        if (format == PIXEL_FORMAT_RGBA4444) {
          EXPECT_LE(widened(p, 12, 15), widened(p, 0, 15)) << a;
        } else if ((p & 1) == 0) {
          EXPECT_EQ(p, 0) << a;
        }
      }
    }
  }
}

TEST(TexturePixels, ConvertedBuffersHaveTheFormatsPixelSize) {
  const std::vector<std::uint8_t> rgba{255, 0, 0, 128, 1, 2, 3, 4};
  EXPECT_EQ(convertPixels(rgba, 2, PIXEL_FORMAT_RGBA8888), rgba);
  EXPECT_EQ(convertPixels(rgba, 2, PIXEL_FORMAT_A8), (std::vector<std::uint8_t>{128, 4}));
  EXPECT_EQ(convertPixels(rgba, 2, PIXEL_FORMAT_RGB5A1).size(), 4u);
  EXPECT_TRUE(convertPixels(rgba, 2, PIXEL_FORMAT_PVRTC4).empty());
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
      0, 0, 0, 0, 10, 10, 10, 10, 99, 99, 99, 99, 20, 20, 20, 20, 30, 30, 30, 30, 99, 99, 99, 99,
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
