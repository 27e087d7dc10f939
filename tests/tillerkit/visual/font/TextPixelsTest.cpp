// Text drawn on real pixels: bitmap glyphs and run-time glyphs side by side.
#include <gtest/gtest.h>

#include "FontFixtures.h"
#include "support/GLTestContext.h"
#include "tillerkit/visual/font/SystemFont.h"
#include "tillerkit/visual/font/Text.h"

namespace {

bool bright(Rgba p) {
  return p.r > 128 && p.g > 128 && p.b > 128;
}

TEST(TextPixels, ACyrillicWordBesideBitmapLatinHasInkInsideItsLineBox) {
  GLTestContext context(160, 96);
  ASSERT_TRUE(context.ready()) << context.error();
  // Latin cells of 20 x 42 (the big font's line box on the base device class).
  Ref<Font> latin = makeCellFont(U"AB", 20, 42);
  Ref<SystemFont> font = create<SystemFont>(0, latin.get());
  Ref<Text> text = create<Text>(font.get());
  text->setString("ABЖЮ");
  text->x = 10;
  text->y = 20;
  text->draw();
  const RgbaImage image = context.pixels();

  // The bitmap cells paint their whole boxes.
  EXPECT_EQ(countPixels(image, [](Rgba p) { return bright(p); }) > 2 * 20 * 42, true);
  EXPECT_TRUE(bright(pixelAt(image, 11, 21)));
  EXPECT_TRUE(bright(pixelAt(image, 48, 61)));
  // Right of the cells, the run-time letters have white ink, all of it
  // inside the line box (y 20 to 61) and the text's width.
  RgbaImage right = image;
  for (int y = 0; y < right.height; ++y) {
    for (int x = 0; x < 52; ++x) std::fill(right.at(x, y), right.at(x, y) + 4, 0);
  }
  const PixelBox box = boundingBox(right, bright);
  EXPECT_GT(countPixels(right, bright), 60);
  EXPECT_GE(box.top, 20);
  EXPECT_LE(box.bottom, 61);
  EXPECT_LE(box.right, 10 + static_cast<int>(text->width));
  EXPECT_EQ(text->stringLength, 4);
}

}  // namespace
