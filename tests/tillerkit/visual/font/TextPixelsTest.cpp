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

// Letters of the game's own face that the bitmap font lacks (C, D) are
// drawn at run time beside its cells, their ink inside the line box.
TEST(TextPixels, RunTimeLettersBesideBitmapLatinHaveInkInsideTheLineBox) {
  GLTestContext context(160, 96);
  ASSERT_TRUE(context.ready()) << context.error();
  // Latin cells of 20 x 42 (the big font's line box on the base device class).
  Ref<Font> latin = makeCellFont(U"AB", 20, 42);
  Ref<SystemFont> font = create<SystemFont>(0, latin.get());
  Ref<Text> text = create<Text>(font.get());
  text->setString("ABCD");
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

// A line with a Cyrillic word is set in one face throughout: its Latin
// letters too are that face's glyphs, not the bitmap font's cells; all its
// ink lies inside the line box.
TEST(TextPixels, ALineWithACyrillicWordIsSetInOneFace) {
  GLTestContext context(200, 96);
  ASSERT_TRUE(context.ready()) << context.error();
  Ref<Font> latin = makeCellFont(U"AB", 20, 42);
  Ref<SystemFont> font = create<SystemFont>(0, latin.get());
  Ref<Text> text = create<Text>(font.get());
  text->setString("ABЖЮ");
  text->x = 10;
  text->y = 20;
  text->draw();
  const RgbaImage image = context.pixels();
  // No cell's solid box: the corners of the cells' boxes stay dark.
  EXPECT_FALSE(bright(pixelAt(image, 11, 21)));
  EXPECT_FALSE(bright(pixelAt(image, 48, 61)));
  const PixelBox box = boundingBox(image, bright);
  EXPECT_GT(countPixels(image, bright), 4 * 30) << "four letters of ink";
  EXPECT_GE(box.top, 20);
  EXPECT_LE(box.bottom, 61);
  EXPECT_GE(box.left, 10);
  EXPECT_LE(box.right, 10 + static_cast<int>(text->width));
  EXPECT_EQ(text->stringLength, 4);
}

}  // namespace
