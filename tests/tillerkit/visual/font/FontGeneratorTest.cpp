// Run-time glyphs: the face chain, the two font configurations, and the
// glyph bitmaps they are drawn into.
#include <gtest/gtest.h>

#include "support/ScopedDeviceFlags.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/visual/font/FontFaceChain.h"
#include "tillerkit/visual/font/FontGenerator.h"

namespace {

TEST(FontFaceChain, EachScriptComesFromItsFaceOfTheChain) {
  FontFaceChain& chain = FontFaceChain::shared();
  EXPECT_EQ(chain.familyFor(U'A'), "Comic Neue");
  EXPECT_EQ(chain.familyFor(U'Ж'), "DejaVu Sans");
  EXPECT_EQ(chain.familyFor(U'中'), "WenQuanYi Micro Hei");
  EXPECT_EQ(chain.familyFor(U'\U000E0001'), "");  // a tag character no face draws
}

TEST(FontFaceChain, AChainLeavesOutFacesThatAreNotInstalled) {
  FontFaceChain chain("No Such Face;DejaVu Sans");
  EXPECT_EQ(chain.faceCount(), 1);
  EXPECT_EQ(chain.familyFor(U'A'), "DejaVu Sans");
  EXPECT_EQ(chain.familyFor(U'中'), "");
  EXPECT_GT(chain.measure(U'A', 20), 5);
  EXPECT_EQ(chain.measure(U'中', 20), 0);
}

class FontGeneratorClasses : public ::testing::Test {
protected:
  ScopedDeviceFlags savedFlags;
};

TEST_F(FontGeneratorClasses, RowsAndSlotsOfBothFontsOnEveryDeviceClass) {
  struct Case {
    int fontID;
    bool retina;
    bool ipad;
    float lineHeight;
    int rows;
    float margin;
  };
  const Case cases[] = {
      // The letters follow the device class: a tablet's are a retina phone's,
      // a retina tablet's twice those (one row a bitmap), as its bitmap fonts.
      {0, false, false, 42, 6, 1}, {0, true, false, 84, 3, 2},  {0, false, true, 84, 3, 2},
      {0, true, true, 168, 1, 4},  {1, false, false, 43, 5, 0}, {1, false, true, 86, 2, 0},
      {1, true, true, 172, 1, 0},
  };
  for (const Case& c : cases) {
    ScopedDeviceFlags::set(c.ipad, c.retina, false);
    Ref<FontGenerator> fg = FontGenerator::createWithFontID(c.fontID);
    EXPECT_FLOAT_EQ(fg->getFontHeight(), c.lineHeight);
    EXPECT_EQ(fg->rows, c.rows);
    const std::vector<int> drawn = fg->registerLetters(U"Жя");
    EXPECT_EQ(drawn, (std::vector<int>{0, 0}));
    const float measured = fg->config->font->measure(U'Ж', fg->config->fontSize);
    EXPECT_GT(measured, 0);
    EXPECT_FLOAT_EQ(fg->getCharWidth(U'Ж'), measured + 2 * c.margin);
    EXPECT_FLOAT_EQ(fg->store->getDrawX(U'Ж'), c.margin);
    EXPECT_FLOAT_EQ(fg->store->getDrawX(U'я'), measured + 3 * c.margin);
  }
}

TEST(FontGenerator, TrimsPlainWhitespaceButKeepsNoBreakSpaces) {
  Ref<FontGenerator> fg = FontGenerator::createWithFontID(1);
  fg->registerLetters(U" \t\u00A0ф ф\n");
  EXPECT_TRUE(fg->isCharStored(U'\u00A0'));
  EXPECT_TRUE(fg->isCharStored(U' '));  // an inner space is a letter like any other
  EXPECT_FALSE(fg->isCharStored(U'\t'));
  EXPECT_FALSE(fg->isCharStored(U'\n'));
  fg->unregisterLetters(U" \t\u00A0ф ф\n");
  EXPECT_EQ(fg->getBitmap(0), nullptr);  // the last letters went: the bitmap was dropped
}

// Pixels of a glyph's slot and row band: (ink, black outline, white fill).
struct Ink {
  int ink = 0;
  int black = 0;
  int white = 0;
};

Ink inkIn(const RgbaImage& bitmap, const Rectangle& r) {
  Ink ink;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y) {
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
      const std::uint8_t* p = bitmap.at(x, y);
      ink.ink += p[3] > 0;
      ink.black += p[3] == 255 && p[0] < 40 && p[1] < 40 && p[2] < 40;
      ink.white += p[3] == 255 && p[0] > 215 && p[1] > 215 && p[2] > 215;
    }
  }
  return ink;
}

TEST(FontGenerator, DrawsOutlinedWhiteOrPlainBlackLettersInsideTheirRow) {
  for (int fontID : {0, 1}) {
    Ref<FontGenerator> fg = FontGenerator::createWithFontID(fontID);
    fg->registerLetters(U"a");  // pushes the next letter to the right
    fg->registerLetters(U"Ю");
    const RgbaImage& bitmap = *fg->getBitmap(0);
    const Rectangle slot = fg->getQuadsOfBitmap(0)[1];
    const Ink inside = inkIn(bitmap, slot);
    EXPECT_GT(inside.ink, 40) << fontID;
    EXPECT_EQ(inside.white > 20, fontID == 0) << fontID;
    EXPECT_GT(inside.black, 20) << fontID;
    const Ink below = inkIn(bitmap, Rectangle{0, slot.h, 256, 256 - slot.h});
    EXPECT_EQ(below.ink, 0) << fontID;
  }
}

TEST(FontGenerator, ALetterWiderThanABitmapIsRefusedAndDrawsNothing) {
  Ref<FontConfig> config = FontConfig::getConfig(1);
  config->fontSize = 400;
  config->size = 100;
  config->o_top = 0;
  config->o_bottom = 0;
  Ref<FontGenerator> fg = create<FontGenerator>(config.get());
  AssertionCapture reports;
  EXPECT_TRUE(fg->registerLetters(U"W").empty());
  EXPECT_EQ(reports.count(), 1);
  EXPECT_FLOAT_EQ(fg->getCharWidth(U'W'), 0);
  fg->unregisterLetters(U"W");
  EXPECT_EQ(reports.count(), 1);
}

}  // namespace
