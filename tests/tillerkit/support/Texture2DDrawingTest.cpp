#include "tillerkit/support/Texture2D.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gl/GLBackend.h"
#include "support/GLTestContext.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/support/BOTexture.h"
#include "tillerkit/support/PlatformImage.h"

// Textures drawn on a real OpenGL ES 1.1 context (ctest runs these with
// SDL_VIDEODRIVER=offscreen).

namespace {

class Texture2DDrawingTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(context.ready()) << context.error();
    Texture2D::setAliasTexParameters();
  }
  void TearDown() override {
    const TexParams initial;
    Texture2D::setTexParameters(&initial);
  }

  // A texture of RGBA pixels given as 0xRRGGBBAA values, row after row.
  static Ref<Texture2D> rgbaTexture(int width, int height, const std::vector<std::uint32_t>& rgba) {
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t p : rgba) {
      bytes.insert(bytes.end(), {std::uint8_t(p >> 24), std::uint8_t(p >> 16), std::uint8_t(p >> 8),
                                 std::uint8_t(p)});
    }
    return create<Texture2D>(bytes.data(), PIXEL_FORMAT_RGBA8888, width, height,
                             TextureSize{double(width), double(height)});
  }

  GLTestContext context{64, 64};
};

bool isRed(Rgba p) { return p.r > 200 && p.g < 50 && p.b < 50; }
bool isGreen(Rgba p) { return p.g > 200 && p.r < 50 && p.b < 50; }
bool isGrey(Rgba p) { return p.r > 10 && p.r < 245; }

TEST_F(Texture2DDrawingTest, AnAtlasQuadIsDrawnWhereItsOffsetPutsIt) {
  // 8 x 4 pixels: a red left half and a green right half, one quad each.
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) {
      pixels.push_back(x < 4 ? 0xFF0000FF : 0x00FF00FF);
    }
  }
  Ref<Texture2D> atlas = rgbaTexture(8, 4, pixels);
  atlas->setQuadsCapacity(2);
  const Rectangle left{0, 0, 4, 4};
  const Rectangle right{4, 0, 4, 4};
  atlas->setQuadAt(&left, 0);
  atlas->setQuadAt(&right, 1);
  atlas->quadOffsets[1] = Vector{10, 5};

  drawTextureQuad(atlas, 1, 20 + atlas->quadOffsets[1].x, 20 + atlas->quadOffsets[1].y);
  const RgbaImage image = context.pixels();
  EXPECT_EQ(boundingBox(image, isGreen), (PixelBox{30, 25, 33, 28}));
  EXPECT_EQ(countPixels(image, isRed), 0);
}

TEST_F(Texture2DDrawingTest, OddRowsOfSixteenBitPixelsArriveIntact) {
  // 3 x 3 RGB565 pixels: rows of 6 bytes, which the default unpack alignment
  // of 4 would misread from the second row on.
  const std::uint16_t red = 0xF800;
  const std::uint16_t green = 0x07E0;
  const std::uint16_t blue = 0x001F;
  const std::uint16_t pixels[] = {red, green, blue, green, blue, red, blue, red, green};
  Ref<Texture2D> texture = create<Texture2D>(pixels, PIXEL_FORMAT_RGB565, 3, 3, TextureSize{3, 3});
  texture->drawInRect(Rectangle{0, 0, 30, 30});
  const RgbaImage image = context.pixels();
  const Rgba expected[3] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
  const int colourOf[9] = {0, 1, 2, 1, 2, 0, 2, 0, 1};
  for (int cell = 0; cell < 9; ++cell) {
    const Rgba p = pixelAt(image, (cell % 3) * 10 + 5, (cell / 3) * 10 + 5);
    EXPECT_TRUE(near(p, expected[colourOf[cell]], 4)) << "cell " << cell;
  }
  GLint alignment = 0;
  gl().getIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  EXPECT_EQ(alignment, 4);
}

// A smooth ramp stored in 4 bits a component is drawn without bands: every
// 4 x 4 block of the drawing keeps the ramp's mean there (within 2.5 of 255), where the 16
// levels alone would hold one level over 17 values of the ramp.
TEST_F(Texture2DDrawingTest, APictureStoredInFewerBitsKeepsItsGradient) {
  RgbaImage ramp(64, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 64; ++x) {
      const std::uint8_t grey = static_cast<std::uint8_t>(96 + x);
      std::uint8_t* p = &ramp.pixels[static_cast<std::size_t>(y * 64 + x) * 4];
      p[0] = p[1] = p[2] = grey;
      p[3] = 255;
    }
  }
  const PlatformImage picture(std::move(ramp), ImageAlpha::None);
  Ref<Texture2D> texture = Texture2D::createWithImage(&picture, PIXEL_FORMAT_RGBA4444);
  ASSERT_NE(texture, nullptr);
  drawTexture(texture, 0, 0);
  const RgbaImage image = context.pixels();
  for (int bx = 0; bx < 16; ++bx) {
    double drawn = 0;
    double ramped = 0;
    for (int y = 0; y < 4; ++y) {
      for (int x = bx * 4; x < bx * 4 + 4; ++x) {
        drawn += pixelAt(image, x, y).g;
        ramped += 96 + x;
      }
    }
    EXPECT_NEAR(drawn / 16, ramped / 16, 2.5) << "block " << bx;
  }
}

TEST_F(Texture2DDrawingTest, TheFilterInForceAtCreationIsTheOneUploaded) {
  // Made with nearest filtering; the class-wide filter then turns linear, as
  // the loading thread does for the next texture before this one is drawn.
  Ref<Texture2D> crisp = rgbaTexture(2, 1, {0x000000FF, 0xFFFFFFFF});
  Texture2D::setAntiAliasTexParameters();
  Ref<Texture2D> smooth = rgbaTexture(2, 1, {0x000000FF, 0xFFFFFFFF});

  crisp->drawInRect(Rectangle{0, 0, 64, 20});
  smooth->drawInRect(Rectangle{0, 30, 64, 20});
  const RgbaImage image = context.pixels();
  // Grey pixels along the middle row of a drawing: a linear filter blends
  // the two texels, a nearest one never does.
  const auto greysIn = [&](int top) {
    int n = 0;
    for (int x = 0; x < 64; ++x) {
      n += isGrey(pixelAt(image, x, top + 10)) ? 1 : 0;
    }
    return n;
  };
  EXPECT_EQ(greysIn(0), 0);
  EXPECT_GT(greysIn(30), 10);
}

TEST_F(Texture2DDrawingTest, ThePictureIsDrawnAtItsRealSize) {
  const std::vector<std::uint32_t> red(16 * 8, 0xFF0000FF);
  // Only 10 x 6 of the 16 x 8 pixels are picture.
  std::vector<std::uint8_t> bytes;
  for (std::uint32_t p : red) {
    bytes.insert(bytes.end(), {std::uint8_t(p >> 24), 0, 0, 255});
  }
  Ref<Texture2D> texture =
      create<Texture2D>(bytes.data(), PIXEL_FORMAT_RGBA8888, 16, 8, TextureSize{10, 6});
  drawTexture(texture, 7, 9);
  EXPECT_EQ(boundingBox(context.pixels(), isRed), (PixelBox{7, 9, 16, 14}));
}

TEST_F(Texture2DDrawingTest, ATextureMadeWithoutPixelsDrawsCleared) {
  gl().clearColor(1, 1, 1, 1);
  gl().clear(GL_COLOR_BUFFER_BIT);
  Ref<Texture2D> cleared =
      create<Texture2D>(nullptr, PIXEL_FORMAT_RGB565, 16, 16, TextureSize{16, 16});
  drawTexture(cleared, 4, 4);
  const auto isBlack = [](Rgba p) { return p.r < 10 && p.g < 10 && p.b < 10; };
  EXPECT_EQ(boundingBox(context.pixels(), isBlack), (PixelBox{4, 4, 19, 19}));
}

TEST_F(Texture2DDrawingTest, TheVeilLeavesItsHoleClear) {
  context.clear(1, 1, 1, 1);
  Ref<BOTexture> veil = create<BOTexture>();
  veil->setP(Vector{16, 16});
  veil->setScale(1);
  veil->initWithWidthHeightLogicalSizeFormat(64, 64, 64, 64, PIXEL_FORMAT_RGBA8888);
  veil->drawAtPoint(Vector{0, 0});
  const RgbaImage image = context.pixels();
  EXPECT_EQ(pixelAt(image, 16, 16).r, 255);
  // 47 pixels across and down: black at alpha 115 over white.
  EXPECT_NEAR(pixelAt(image, 63, 63).r, 140, 2);
}

TEST_F(Texture2DDrawingTest, MesaTakesNoPvrtcAndTheLoadFailsCleanly) {
  AssertionCapture capture;
  const std::vector<std::uint8_t> data(128);
  Ref<Texture2D> texture = create<Texture2D>(data.data(), 0, 4, false, 16);
  EXPECT_EQ(capture.count(), 1);
  EXPECT_EQ(texture->getName(), Texture2D::kNoName);
  texture->drawAtPoint(Vector{0, 0});
  EXPECT_EQ(gl().getError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
