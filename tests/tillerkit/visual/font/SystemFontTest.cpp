// Run-time fonts following their texts: registering, sharing, re-placing and
// releasing glyphs (letters of the game's own face that the bitmap font
// lacks: C, D, E ...), and setting a text that needs another face in that
// face throughout.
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

// A text with letters of another face (Cyrillic, kana) is set in a font of
// the first face that has all its letters, every letter drawn at run time
// (the bitmap font's Latin too), with the bitmap font's height and line
// offset; a later string the bitmap font covers goes back to it, and the
// face's font lets its letters go.
TEST(SystemFont, ATextThatNeedsAnotherFaceIsSetInThatFaceThroughout) {
  Fonts f;
  FontFaceChain& chain = *f.font->fg->config->font;
  ASSERT_GE(chain.faceCount(), 3) << "the game's own face, one for Cyrillic, one for kana";
  const struct {
    const char* string;
    std::u32string letters;
    char32_t needs;  // the letter the bitmap font and the game's own face lack
  } cases[] = {{"AB Жук!", U"AB Жук!", U'Ж'}, {"AジV 12", U"AジV 12", U'ジ'}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.string);
    Ref<CountingText> t = f.text(c.string);
    auto* face = dynamic_cast<SystemFont*>(t->font.get());
    ASSERT_NE(face, nullptr);
    ASSERT_NE(face, f.font.get());
    EXPECT_EQ(face->firstPlaceFont, nullptr) << "no letter comes from the bitmap font";
    EXPECT_EQ(face->fg->config->font->faceCount(), 1);
    EXPECT_EQ(face->fg->config->font->familyFor(U'A'), chain.familyFor(c.needs));
    for (char32_t letter : c.letters) {
      if (letter == U' ') continue;
      EXPECT_TRUE(face->fg->isCharStored(letter)) << static_cast<int>(letter);
    }
    EXPECT_FLOAT_EQ(face->fontHeight(), 42);
    EXPECT_FLOAT_EQ(face->getLineOffset(), -10);
    EXPECT_TRUE(f.font->linkedTexts.empty());
    EXPECT_EQ(t->stringLength, static_cast<int>(c.letters.size()) - 1);
    t->setString("AB");
    EXPECT_EQ(t->font.get(), f.font.get());
    EXPECT_TRUE(face->linkedTexts.empty());
    EXPECT_EQ(t->stringLength, 2);
  }
}

TEST(SystemFont, MetricsMixBitmapAndRunTimeGlyphs) {
  Fonts f;
  Ref<CountingText> t = f.text("AVCC");
  const float slot = f.font->fg->config->font->measure(U'C', 26) + 2;
  EXPECT_FLOAT_EQ(f.font->getCharWidth(U'C'), slot);
  EXPECT_FLOAT_EQ(f.font->getCharWidth(U'A'), 20);
  EXPECT_FLOAT_EQ(f.font->getCharWidth(U'*'), 0);
  // AV is kerned by the bitmap font; V-C and C-C use the run-time spacing -1.
  EXPECT_FLOAT_EQ(f.font->stringWidth(std::u32string_view(U"AVCC")),
                  20 - 7 + 20 - 1 + slot - 1 + slot);
  EXPECT_EQ(f.font->getCharmapIndex(U'C'), 1);
  EXPECT_EQ(f.font->getCharmapIndex(U'A'), 0);
  EXPECT_EQ(t->stringLength, 4);
}

TEST(SystemFont, StoredLettersAreSharedWithoutRedrawingOrReplacing) {
  Fonts f;
  Ref<CountingText> first = f.text("CD");
  Image* charmap = f.font->getCharmap(1);
  ASSERT_NE(charmap, nullptr);
  const int placementsBefore = first->placements;
  Ref<CountingText> second = f.text("DC");
  EXPECT_EQ(f.font->getCharmap(1), charmap);
  EXPECT_EQ(first->placements, placementsBefore);
  Ref<CountingText> third = f.text("E");  // a new letter: a new texture, the others placed again
  EXPECT_NE(f.font->getCharmap(1), charmap);
  EXPECT_EQ(first->placements, placementsBefore + 1);
  EXPECT_EQ(second->placements, 2);
}

TEST(SystemFont, GlyphTexturesAreRGBA4444WhateverTheClassWideFormat) {
  // The loading thread may have set its own format meanwhile; glyphs keep theirs.
  Texture2D::setDefaultAlphaPixelFormat(PIXEL_FORMAT_RGB565);
  Fonts f;
  Ref<CountingText> t = f.text("C");
  ASSERT_NE(f.font->getCharmap(1), nullptr);
  EXPECT_EQ(f.font->getCharmap(1)->texture->pixelFormat(), PIXEL_FORMAT_RGBA4444);
  EXPECT_EQ(f.font->getCharmap(1)->texture->texParams().minFilter, GL_LINEAR);
  EXPECT_EQ(Texture2D::defaultAlphaPixelFormat(), PIXEL_FORMAT_RGB565);
  Texture2D::setDefaultAlphaPixelFormat(PIXEL_FORMAT_RGBA8888);
}

TEST(SystemFont, ChangingTheLastTextOfABitmapDropsItBeforeRegistering) {
  Fonts f;
  Ref<CountingText> t = f.text("CD");
  t->setString("FG");
  EXPECT_EQ(f.font->getCharmap(1), nullptr);
  EXPECT_NE(f.font->getCharmap(2), nullptr);
  EXPECT_EQ(f.font->getCharmapIndex(U'F'), 2);
  EXPECT_EQ(f.font->totalCharmaps(), 3);
}

TEST(SystemFont, ATextThatGoesAwayUnlinksAndReleasesItsLetters) {
  Fonts f;
  Ref<CountingText> stays = f.text("C");
  {
    Ref<CountingText> goes = f.text("D");
    EXPECT_EQ(f.font->linkedTexts.size(), 2u);
  }
  EXPECT_EQ(f.font->linkedTexts.size(), 1u);
  EXPECT_EQ(f.font->linkedTexts.count(stays.get()), 1u);
  stays.reset();
  EXPECT_TRUE(f.font->linkedTexts.empty());
  EXPECT_EQ(f.font->getCharmap(1), nullptr);
  // A new text after all this is linked and placed normally.
  Ref<CountingText> again = f.text("D");
  EXPECT_EQ(again->stringLength, 1);
}

}  // namespace
