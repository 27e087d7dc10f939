/*
 * Checks the conversion between pictures and raw alpha-first bytes, and the combining of a colour
 * picture with a separate alpha picture. Combining takes the background out of each colour, clamps
 * the result to a byte and stores it premultiplied by the new alpha. One function builds a new
 * picture; the other takes a reference and reuses the buffer when that reference is the only one.
 * Both have to give the same pixels.
 */
#include "tillerkit/support/PQCombineAlpha.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/support/PQRawBytes.h"

namespace {

// A one-row picture of the given RGBA pixels.
Ref<PlatformImage> row(const std::vector<std::uint8_t>& rgba, ImageAlpha alpha) {
  // The vector replaces the bitmap's storage, so its length has to be a multiple of four to agree
  // with the width.
  RgbaImage bitmap(static_cast<int>(rgba.size() / 4), 1);
  bitmap.pixels = rgba;
  return create<PlatformImage>(std::move(bitmap), alpha);
}

// A grey alpha picture of the given levels.
Ref<PlatformImage> greys(const std::vector<std::uint8_t>& levels) {
  std::vector<std::uint8_t> rgba;
  for (std::uint8_t level : levels) {
    rgba.insert(rgba.end(), {level, level, level, 255});
  }
  return row(rgba, ImageAlpha::None);
}

const RGBAColor kBlack{0, 0, 0, 1};

TEST(PQRawBytes, RawBuffersAreAlphaFirstAndPremultiplied) {
  Ref<PlatformImage> image = row({200, 100, 50, 128}, ImageAlpha::Last);
  // Alpha moves to the front and the colours are scaled by 128/255: 200 gives 100, 100 gives 50
  // and 50 gives 25.
  EXPECT_EQ(pq_createBytesFromImage(*image), (std::vector<std::uint8_t>{128, 100, 50, 25}));

  const std::uint8_t raw[] = {128, 100, 50, 25};
  Ref<PlatformImage> back = pq_imageWithBytesSize(raw, 1, 1);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->hasPremultipliedAlpha());
  // The way back only moves alpha to the end; the colours stay premultiplied, and the 200 is not
  // restored.
  EXPECT_EQ(back->bitmap().pixels, (std::vector<std::uint8_t>{100, 50, 25, 128}));
  EXPECT_FALSE(pq_imageWithBytesSize(nullptr, 1, 1));
  EXPECT_FALSE(pq_imageWithBytesSize(raw, 0, 1));
}

TEST(PQCombineAlpha, ColoursAreTakenOffTheBackgroundAndClampedToAByte) {
  // Over black: alpha 0 clears the pixel whatever its colour; a colour too
  // bright for its alpha (255 at 128 would un-blend to 508) stops at 255.
  Ref<PlatformImage> colours =
      row({90, 200, 30, 255, 255, 64, 0, 255, 10, 20, 30, 255}, ImageAlpha::None);
  Ref<PlatformImage> combined =
      pq_combineWithAlphaImageBackgroundColor(*colours, greys({0, 128, 255}), &kBlack);
  ASSERT_TRUE(combined);
  // In the middle pixel, 64 un-blends to 64 * 255 / 128 = 127 and premultiplies to 127 * 128 / 255
  // = 63, both cut to whole numbers, so it ends one below its start. At alpha 255 the colour is
  // unchanged.
  EXPECT_EQ(combined->bitmap().pixels,
            (std::vector<std::uint8_t>{0, 0, 0, 0, 128, 63, 0, 128, 10, 20, 30, 255}));
}

TEST(PQCombineAlpha, ColoursMoveAwayFromALighterBackground) {
  // Grey 100 over white at alpha 128: 255 + (100 - 255) * 255 / 128 < 0 -> 0.
  const RGBAColor white{1, 1, 1, 1};
  Ref<PlatformImage> combined = pq_combineWithAlphaImageBackgroundColor(
      *row({100, 200, 255, 255}, ImageAlpha::None), greys({128}), &white);
  ASSERT_TRUE(combined);
  // 200 -> 255 - 55 * 255 / 128 = 146 -> premultiplied 73.
  EXPECT_EQ(combined->bitmap().pixels, (std::vector<std::uint8_t>{0, 73, 128, 128}));
}

TEST(PQCombineAlpha, CombiningIntoAPictureGivesTheNewPicturesPixelsInItsOwnBuffer) {
  // The last pixel has an alpha of its own, so both ways are compared on such a pixel too.
  const std::vector<std::uint8_t> rgba{90, 200, 30, 255, 255, 64, 0, 255, 10, 20, 30, 128};
  Ref<PlatformImage> alpha = greys({0, 128, 255});
  Ref<PlatformImage> expected =
      pq_combineWithAlphaImageBackgroundColor(*row(rgba, ImageAlpha::Last), alpha.get(), &kBlack);
  ASSERT_TRUE(expected);

  const AlphaPlane plane = alphaPlaneOf(*alpha);
  Ref<PlatformImage> alone = row(rgba, ImageAlpha::Last);
  // Taken before the move empties the reference; the same address afterwards shows that the pixels
  // were rewritten in place.
  const std::uint8_t* buffer = alone->bitmap().pixels.data();
  Ref<PlatformImage> combined = pq_combineIntoImage(std::move(alone), plane, &kBlack);
  ASSERT_TRUE(combined);
  EXPECT_EQ(combined->bitmap().pixels, expected->bitmap().pixels);
  EXPECT_EQ(combined->bitmap().pixels.data(), buffer);
  EXPECT_TRUE(combined->hasPremultipliedAlpha());

  // A picture held elsewhere too stays as it was.
  Ref<PlatformImage> shared = row(rgba, ImageAlpha::Last);
  // Passed without a move, so the test keeps a second reference and the result needs pixels of its
  // own.
  Ref<PlatformImage> fromShared = pq_combineIntoImage(shared, plane, &kBlack);
  ASSERT_TRUE(fromShared);
  EXPECT_EQ(fromShared->bitmap().pixels, expected->bitmap().pixels);
  EXPECT_EQ(shared->bitmap().pixels, rgba);

  AssertionCapture capture;
  EXPECT_FALSE(pq_combineIntoImage(nullptr, plane, &kBlack));
  // One pixel against a plane of three.
  EXPECT_FALSE(pq_combineIntoImage(greys({1}), plane, &kBlack));
  EXPECT_EQ(capture.count(), 2);
}

TEST(PQCombineAlpha, BrokenPreconditionsAreReportedAndGiveNone) {
  Ref<PlatformImage> colours = greys({1, 2});
  struct Case {
    const PlatformImage* alpha;
    const RGBAColor* background;
    const char* message;
  };
  Ref<PlatformImage> narrow = greys({1});
  // Each case breaks a single rule, so the one message expected names that rule.
  const Case cases[] = {
      {nullptr, &kBlack, "alphaImage may not be nil"},
      {colours.get(), nullptr, "backgroundColor may not be nil"},
      {narrow.get(), &kBlack, "Source and alpha images must have equal dimensions"},
  };
  for (const Case& c : cases) {
    AssertionCapture capture;
    EXPECT_FALSE(pq_combineWithAlphaImageBackgroundColor(*colours, c.alpha, c.background));
    EXPECT_EQ(capture.messages(), std::vector<std::string>{c.message});
  }
}

}  // namespace
