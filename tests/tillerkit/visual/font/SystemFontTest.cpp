// Run-time fonts following their texts: registering, sharing, re-placing and
// releasing glyphs.
#include <gtest/gtest.h>

#include "FontFixtures.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/visual/font/FontFaceChain.h"
#include "tillerkit/visual/font/SystemFont.h"
#include "tillerkit/visual/font/Text.h"

namespace {

// Counts the re-placements a font asks for.
class CountingText : public Text {
public:
  using Text::Text;
  void updateDrawerValues() override {
    ++placements;
    Text::updateDrawerValues();
  }
  int placements = 0;
};

struct Fonts {
  Ref<Font> latin = makeCellFont(U"ABV", {20, 20, 20}, 42);
  Ref<SystemFont> font;
  Fonts() {
    const KerningDictionary pairs{{"AV", "-7"}};
    latin = makeCellFont(U"ABV", {20, 20, 20}, 42, &pairs);
    latin->setCharOffsetLineOffsetSpaceWidth(2, -10, 8);
    font = create<SystemFont>(0, latin.get());
  }
  Ref<CountingText> text(const std::string& s) {
    Ref<CountingText> t = create<CountingText>(font.get());
    t->setString(s);
    return t;
  }
};

TEST(SystemFont, AStringTheBitmapFontCoversRegistersNothing) {
  Fonts f;
  Ref<CountingText> t = f.text("AB BA");
  EXPECT_TRUE(f.font->linkedTexts.empty());
  EXPECT_EQ(f.font->totalCharmaps(), 1);
  EXPECT_EQ(t->stringLength, 4);
  EXPECT_FLOAT_EQ(f.font->fontHeight(), 42);
  EXPECT_FLOAT_EQ(f.font->getLineOffset(), -10);
}

TEST(SystemFont, MetricsMixBitmapAndRunTimeGlyphs) {
  Fonts f;
  Ref<CountingText> t = f.text("AVЖЖ");
  const float slot = f.font->fg->config->font->measure(U'Ж', 26) + 2;
  EXPECT_FLOAT_EQ(f.font->getCharWidth(U'Ж'), slot);
  EXPECT_FLOAT_EQ(f.font->getCharWidth(U'A'), 20);
  EXPECT_FLOAT_EQ(f.font->getCharWidth(U'*'), 0);
  // AV is kerned by the bitmap font; V-Ж and Ж-Ж use the run-time spacing -1.
  EXPECT_FLOAT_EQ(f.font->stringWidth(std::u32string_view(U"AVЖЖ")),
                  20 - 7 + 20 - 1 + slot - 1 + slot);
  EXPECT_EQ(f.font->getCharmapIndex(U'Ж'), 1);
  EXPECT_EQ(f.font->getCharmapIndex(U'A'), 0);
  EXPECT_EQ(t->stringLength, 4);
}

TEST(SystemFont, StoredLettersAreSharedWithoutRedrawingOrReplacing) {
  Fonts f;
  Ref<CountingText> first = f.text("ЖЮ");
  Image* charmap = f.font->getCharmap(1);
  ASSERT_NE(charmap, nullptr);
  const int placementsBefore = first->placements;
  Ref<CountingText> second = f.text("ЮЖ");
  EXPECT_EQ(f.font->getCharmap(1), charmap);
  EXPECT_EQ(first->placements, placementsBefore);
  Ref<CountingText> third = f.text("Я");  // a new letter: a new texture, the others placed again
  EXPECT_NE(f.font->getCharmap(1), charmap);
  EXPECT_EQ(first->placements, placementsBefore + 1);
  EXPECT_EQ(second->placements, 2);
}

TEST(SystemFont, GlyphTexturesAreRGBA4444WhateverTheClassWideFormat) {
  // The loading thread may have set its own format meanwhile; glyphs keep theirs.
  Texture2D::setDefaultAlphaPixelFormat(PIXEL_FORMAT_RGB565);
  Fonts f;
  Ref<CountingText> t = f.text("Ж");
  ASSERT_NE(f.font->getCharmap(1), nullptr);
  EXPECT_EQ(f.font->getCharmap(1)->texture->pixelFormat(), PIXEL_FORMAT_RGBA4444);
  EXPECT_EQ(f.font->getCharmap(1)->texture->texParams().minFilter, GL_LINEAR);
  EXPECT_EQ(Texture2D::defaultAlphaPixelFormat(), PIXEL_FORMAT_RGB565);
  Texture2D::setDefaultAlphaPixelFormat(PIXEL_FORMAT_RGBA8888);
}

TEST(SystemFont, ChangingTheLastTextOfABitmapDropsItBeforeRegistering) {
  Fonts f;
  Ref<CountingText> t = f.text("ЖЮ");
  t->setString("ДЛ");
  EXPECT_EQ(f.font->getCharmap(1), nullptr);
  EXPECT_NE(f.font->getCharmap(2), nullptr);
  EXPECT_EQ(f.font->getCharmapIndex(U'Д'), 2);
  EXPECT_EQ(f.font->totalCharmaps(), 3);
}

TEST(SystemFont, ATextThatGoesAwayUnlinksAndReleasesItsLetters) {
  Fonts f;
  Ref<CountingText> stays = f.text("Ж");
  {
    Ref<CountingText> goes = f.text("Ю");
    EXPECT_EQ(f.font->linkedTexts.size(), 2u);
  }
  EXPECT_EQ(f.font->linkedTexts.size(), 1u);
  EXPECT_EQ(f.font->linkedTexts.count(stays.get()), 1u);
  stays.reset();
  EXPECT_TRUE(f.font->linkedTexts.empty());
  EXPECT_EQ(f.font->getCharmap(1), nullptr);
  // A new text after all this is linked and placed normally.
  Ref<CountingText> again = f.text("Ю");
  EXPECT_EQ(again->stringLength, 1);
}

}  // namespace
