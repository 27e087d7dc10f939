/*
 * Checks when and how Texture2D uploads its pixels, and what it computes for sizes, formats and
 * atlas quads, against a GLRecorder in place of a real GL. The fixture puts that recorder in force
 * through ScopedGL, so a test can count GL calls and read the GL state left behind. Textures start
 * without a GL name, and the first getName() on the main thread uploads them, so several tests
 * look at the state before and after that call. Filters and the default alpha format are
 * class-wide and outlive a test, hence the reset on both sides. Misuse is counted by an
 * AssertionCapture, which has to exist before the faulty call.
 */
#include "tillerkit/support/Texture2D.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/gl/GLRecorder.h"
#include "platform/gl/ScopedGL.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/support/PlatformImage.h"

namespace {

// Puts the class-wide settings back to their initial values around a test.
class Texture2DTest : public testing::Test {
 protected:
  void SetUp() override { resetClassSettings(); }
  void TearDown() override { resetClassSettings(); }

  static void resetClassSettings() {
    const TexParams initial;
    Texture2D::setTexParameters(&initial);
    Texture2D::setDefaultAlphaPixelFormat(PIXEL_FORMAT_RGBA8888);
  }

  static Ref<Texture2D> makeTexture(int format, int width, int height) {
    // Four bytes a pixel cover the widest format used here; narrower ones need only the front,
    // such as 18 of the 36 bytes for 3 x 3 in RGB565. The vector dies on return, long before
    // getName() uploads, so a texture has to hold its own copy.
    const std::vector<std::uint8_t> pixels(static_cast<size_t>(width * height * 4), 0x7F);
    return create<Texture2D>(pixels.data(), format, width, height,
                             TextureSize{double(width), double(height)});
  }

  // Passed on as a temporary, the picture has no other owner, which is what lets
  // createTakingImage() use its pixels up.
  static Ref<PlatformImage> makeImage(int width, int height, ImageAlpha alpha) {
    return create<PlatformImage>(RgbaImage(width, height), alpha);
  }

  GLRecorder recorder;
  // Declared after the recorder, so it is destroyed first and the recorder outlives its time as
  // the GL in force.
  ScopedGL scoped{recorder};
};

// A texture that tells how many bytes of pixels it still holds.
class PixelHoldingTexture : public Texture2D {
public:
  using Texture2D::Texture2D;
  // Capacity rather than size: a vector that was merely cleared has size 0 but still keeps its
  // memory.
  std::size_t heldBytes() const { return data_.capacity(); }
};

GLint unpackAlignment(GLRecorder& recorder) {
  GLint value = 0;
  recorder.getIntegerv(GL_UNPACK_ALIGNMENT, &value);
  return value;
}

TEST_F(Texture2DTest, UploadsOnceWhenTheNameIsFirstAskedFor) {
  Ref<Texture2D> texture = makeTexture(PIXEL_FORMAT_RGB565, 3, 3);
  EXPECT_EQ(recorder.count("texImage2D"), 0);
  EXPECT_EQ(recorder.count("genTextures"), 0);
  // name() only reads the name, whereas getName() makes it.
  EXPECT_EQ(texture->name(), Texture2D::kNoName);

  const GLuint name = texture->getName();
  EXPECT_NE(name, Texture2D::kNoName);
  EXPECT_EQ(texture->getName(), name);
  EXPECT_EQ(recorder.count("texImage2D"), 1);
  // Rows of 6 bytes were read with an alignment of their own; GL's is back.
  EXPECT_EQ(unpackAlignment(recorder), 4);
  EXPECT_EQ(recorder.boundTexture(), 0u);

  // Dropping the last reference must also delete the GL name, or the recorder would still list it
  // as live.
  texture.reset();
  EXPECT_TRUE(recorder.liveNames(GLRecorder::Names::Texture).empty());
}

TEST_F(Texture2DTest, TheUploadGivesThePixelsMemoryBack) {
  const std::vector<std::uint8_t> pixels(64 * 64 * 4, 0x7F);
  auto texture = create<PixelHoldingTexture>(pixels.data(), PIXEL_FORMAT_RGBA8888, 64, 64,
                                             TextureSize{64, 64});
  EXPECT_EQ(texture->heldBytes(), pixels.size());
  texture->getName();
  // The buffer itself goes, not only its contents.
  EXPECT_EQ(texture->heldBytes(), 0u);
}

TEST_F(Texture2DTest, OffTheMainThreadTheNameWaitsForTheMainThread) {
  Ref<Texture2D> texture;
  GLuint nameOnWorker = 0;
  std::thread worker([&] {
    texture = makeTexture(PIXEL_FORMAT_RGBA8888, 4, 4);
    nameOnWorker = texture->getName();
  });
  // The join comes before any read of what the worker wrote, so neither variable needs a lock.
  worker.join();
  EXPECT_EQ(nameOnWorker, Texture2D::kNoName);
  EXPECT_EQ(recorder.count("genTextures"), 0);
  // The texture made on the worker kept its pixels, so the same call here can still upload them.
  EXPECT_NE(texture->getName(), Texture2D::kNoName);
  EXPECT_EQ(recorder.count("texImage2D"), 1);
}

TEST_F(Texture2DTest, SizesAndCoordinatesFollowTheContent) {
  const std::vector<std::uint8_t> pixels(64 * 32);
  // The picture fills 48 x 20 of 64 x 32 stored pixels: maxS is 48 / 64 = 0.75 and maxT 20 / 32 =
  // 0.625. The inverse width and the memory size go by the stored pixels instead, at one byte each
  // for A8.
  Texture2D texture(pixels.data(), PIXEL_FORMAT_A8, 64, 32, TextureSize{48, 20});
  EXPECT_FLOAT_EQ(texture.maxS(), 0.75f);
  EXPECT_FLOAT_EQ(texture.maxT(), 0.625f);
  EXPECT_EQ(texture.realWidth(), 48u);
  EXPECT_EQ(texture.realHeight(), 20u);
  EXPECT_FLOAT_EQ(texture.invWidth(), 1.0f / 64);
  EXPECT_EQ(texture.inMemorySize(), 64u * 32u);
  EXPECT_FALSE(texture.hasPremultipliedAlpha());
  // The address between them is the texture's own, in hexadecimal.
  const std::string description = texture.description();
  const std::string before = "<Texture2D = 0x";
  // The name is -1 because nothing has asked for an upload yet. 0.625 lies exactly between two
  // hundredths and is printed as 0.62.
  const std::string after = " | Name = -1 | Dimensions = 64x32 | Coordinates = (0.75, 0.62)>";
  // Strictly greater, so at least one digit is left for the address; stopping here also keeps the
  // length subtracted below from wrapping round.
  ASSERT_GT(description.size(), before.size() + after.size()) << description;
  EXPECT_TRUE(description.starts_with(before)) << description;
  EXPECT_TRUE(description.ends_with(after)) << description;
  const std::string address =
      description.substr(before.size(), description.size() - before.size() - after.size());
  EXPECT_EQ(address.find_first_not_of("0123456789abcdef"), std::string::npos) << description;
}

TEST_F(Texture2DTest, UnknownPixelFormatsAreReportedAndKeepNoPixels) {
  AssertionCapture capture;
  const std::uint8_t pixels[16] = {};
  Ref<Texture2D> texture =
      create<Texture2D>(pixels, PIXEL_FORMAT_PVRTC2, 2, 2, TextureSize{2, 2});
  EXPECT_EQ(capture.count(), 1);
  EXPECT_EQ(texture->getName(), Texture2D::kNoName);
  EXPECT_EQ(recorder.count("texImage2D"), 0);
}

TEST_F(Texture2DTest, FiltersAreCapturedWhenTheTextureIsMade) {
  Texture2D::setAliasTexParameters();
  Ref<Texture2D> texture = makeTexture(PIXEL_FORMAT_RGBA8888, 2, 2);
  Texture2D::setAntiAliasTexParameters();
  EXPECT_EQ(texture->texParams().minFilter, GL_NEAREST);
  EXPECT_EQ(texture->texParams().magFilter, GL_NEAREST);
  EXPECT_EQ(Texture2D::texParameters().magFilter, GL_LINEAR);
}

TEST_F(Texture2DTest, SavedParametersComeBackAndAliasingKeepsTheWrapModes) {
  const TexParams repeat{GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT};
  Texture2D::setTexParameters(&repeat);
  Texture2D::saveTexParameters();
  Texture2D::setAliasTexParameters();
  // Only the two filters change; GL_REPEAT stays on both axes.
  EXPECT_EQ(Texture2D::texParameters(), (TexParams{GL_NEAREST, GL_NEAREST, GL_REPEAT, GL_REPEAT}));
  Texture2D::restoreTexParameters();
  EXPECT_EQ(Texture2D::texParameters(), repeat);
}

TEST_F(Texture2DTest, PicturesOver4096PixelsAreHalvedUntilTheyFit) {
  // One halving is enough: 5000 x 100 becomes 2500 x 50. The content size shrinks along with it,
  // so maxS stays 1.
  Ref<Texture2D> texture = Texture2D::createWithImage(makeImage(5000, 100, ImageAlpha::Last));
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), 2500);
  EXPECT_EQ(texture->height(), 50);
  EXPECT_EQ(texture->contentSize(), (TextureSize{2500, 50}));
  EXPECT_FLOAT_EQ(texture->maxS(), 1.0f);

  // 8194 halves to 4097, still one over the limit, and the second halving drops the odd column to
  // give 2048.
  Ref<Texture2D> twice = Texture2D::createWithImage(makeImage(8194, 2, ImageAlpha::None));
  ASSERT_TRUE(twice);
  EXPECT_EQ(twice->width(), 2048);
}

TEST_F(Texture2DTest, PicturesTakeTheDefaultAlphaFormatAndMasksA8) {
  Texture2D::setDefaultAlphaPixelFormat(PIXEL_FORMAT_RGBA4444);
  Ref<Texture2D> colour = Texture2D::createWithImage(makeImage(4, 4, ImageAlpha::None));
  Ref<Texture2D> mask = Texture2D::createWithImage(makeImage(4, 4, ImageAlpha::Only));
  Ref<Texture2D> premultiplied =
      Texture2D::createWithImage(makeImage(4, 4, ImageAlpha::PremultipliedLast));
  EXPECT_EQ(colour->pixelFormat(), PIXEL_FORMAT_RGBA4444);
  // 16 pixels of 2 bytes each.
  EXPECT_EQ(colour->inMemorySize(), 32u);
  EXPECT_EQ(mask->pixelFormat(), PIXEL_FORMAT_A8);
  EXPECT_FALSE(colour->hasPremultipliedAlpha());
  EXPECT_TRUE(premultiplied->hasPremultipliedAlpha());
  EXPECT_FALSE(Texture2D::createWithImage(makeImage(0, 0, ImageAlpha::Last)));
  EXPECT_FALSE(Texture2D::createWithImage(nullptr));
}

TEST_F(Texture2DTest, ATakenPictureGivesTheCopiedOnesTextureAndASharedOneIsCopied) {
  // Halved or not; a premultiplied picture that keeps its size is packed
  // without a copy.
  for (int width : {5000, 50}) {
    for (ImageAlpha alpha : {ImageAlpha::Last, ImageAlpha::PremultipliedLast, ImageAlpha::Only}) {
      Ref<Texture2D> copied =
          Texture2D::createWithImage(makeImage(width, 6, alpha), PIXEL_FORMAT_RGB565);
      Ref<Texture2D> taken =
          Texture2D::createTakingImage(makeImage(width, 6, alpha), PIXEL_FORMAT_RGB565);
      ASSERT_TRUE(copied && taken);
      EXPECT_EQ(taken->pixelFormat(), copied->pixelFormat());
      EXPECT_EQ(taken->width(), copied->width());
      EXPECT_EQ(taken->contentSize(), copied->contentSize());
      EXPECT_EQ(taken->inMemorySize(), copied->inMemorySize());
      EXPECT_EQ(taken->hasPremultipliedAlpha(), copied->hasPremultipliedAlpha());
    }
  }
  // The test's own reference makes this picture shared, so its bitmap must survive the call.
  Ref<PlatformImage> shared = makeImage(4, 4, ImageAlpha::Last);
  EXPECT_TRUE(Texture2D::createTakingImage(shared, PIXEL_FORMAT_RGBA8888));
  EXPECT_TRUE(shared->hasBitmap());
  EXPECT_FALSE(
      Texture2D::createTakingImage(makeImage(0, 0, ImageAlpha::Last), PIXEL_FORMAT_RGBA8888));
  EXPECT_FALSE(Texture2D::createTakingImage(nullptr, PIXEL_FORMAT_RGBA8888));
}

TEST_F(Texture2DTest, AtlasQuadsStoreRectanglesTexelsAndOffsets) {
  Ref<Texture2D> texture = makeTexture(PIXEL_FORMAT_RGBA8888, 64, 32);
  texture->setQuadsCapacity(2);
  const Rectangle first{16, 8, 32, 16};
  texture->setQuadAt(&first, 0);
  texture->addToQuadOffsetsXY(3, -2);
  EXPECT_EQ(texture->quadsCount, 2);
  EXPECT_EQ(texture->quadRects[0], first);
  // Corners run top left, top right, bottom left, bottom right: x from 16 / 64 to 48 / 64, y from
  // 8 / 32 to 24 / 32.
  EXPECT_EQ(texture->quads[0], (Quad2D{0.25f, 0.25f, 0.75f, 0.25f, 0.25f, 0.75f, 0.75f, 0.75f}));
  EXPECT_EQ(texture->quadOffsets[0], (Vector{3, -2}));
  EXPECT_EQ(texture->preCutSize, (Vector{Texture2D::kNoPreCutSize, Texture2D::kNoPreCutSize}));
}

TEST_F(Texture2DTest, AtlasMisuseIsReportedAndWritesNothing) {
  Ref<Texture2D> texture = makeTexture(PIXEL_FORMAT_RGBA8888, 8, 8);
  texture->setQuadsCapacity(1);
  const Rectangle rect{1, 2, 3, 4};
  AssertionCapture capture;
  // Three misuses, one report each: an index equal to the capacity, a null rectangle and a second
  // capacity.
  texture->setQuadAt(&rect, 1);
  texture->setQuadAt(nullptr, 0);
  texture->setQuadsCapacity(3);
  EXPECT_EQ(capture.count(), 3);
  EXPECT_EQ(texture->quadsCount, 1);
  EXPECT_EQ(texture->quadRects[0], Rectangle{});
}

TEST_F(Texture2DTest, TexelsOfAPolygonCountFromItsSmallestCorner) {
  Ref<Texture2D> texture = makeTexture(PIXEL_FORMAT_RGBA8888, 10, 20);
  const float vertices[] = {15, 30, 20, 40, 5, 50};
  float texels[6] = {};
  texture->setTexelsFromVerticesCount(texels, vertices, 3);
  // The smallest x is 5 and the smallest y 30, taken from different vertices. The second vertex
  // gives (20 - 5) / 10 = 1.5 and (40 - 30) / 20 = 0.5; texels above 1 are not clamped.
  const float expected[] = {1.0f, 0.0f, 1.5f, 0.5f, 0.0f, 1.0f};
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(texels[i], expected[i]) << i;
  }
}

TEST_F(Texture2DTest, PvrtcIsRefusedWhereGlHasNoSupportForIt) {
  AssertionCapture capture;
  const std::vector<std::uint8_t> data(32);
  Ref<Texture2D> texture = create<Texture2D>(data.data(), 0, 2, true, 8);
  EXPECT_EQ(capture.count(), 1);
  EXPECT_EQ(recorder.count("compressedTexImage2D"), 0);
  EXPECT_EQ(texture->getName(), Texture2D::kNoName);
  // The refused texture still knows its size and format; it only lacks a name, and drawing it
  // issues no draw call.
  EXPECT_EQ(texture->width(), 8);
  EXPECT_EQ(texture->pixelFormat(), PIXEL_FORMAT_PVRTC2);
  texture->drawAtPoint(Vector{0, 0});
  EXPECT_EQ(recorder.drawCalls(), 0);
}

}  // namespace
