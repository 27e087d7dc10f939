// Bitmap fonts: measuring, kerning and the font rows of the resource table.
#include <gtest/gtest.h>

#include <fstream>

#include "FontFixtures.h"
#include "support/TempDir.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/support/RawTextureFile.h"

namespace {

// a 10, b 12, A 9, V 11, dot 10.6, Cyrillic el and ve 8, an emoji 14.
Ref<Font> sampleFont(const KerningDictionary* kerning = nullptr) {
  // The order of the letters sets their quad indexes, so the emoji is quad 7. The dot alone has a
  // fractional width, to tell measuring, which counts it as 10, from getCharWidth, which gives
  // 10.6.
  return makeCellFont(U"abAV.лв\U0001F600", {10, 12, 9, 11, 10.6f, 8, 8, 14}, 20, kerning);
}

TEST(Font, MeasuresWithLetterSpacingKerningAndWholeGlyphWidths) {
  const KerningDictionary pairs{{"AV", "-5"}, {"лв", "3"}};
  struct Case {
    const char* what;
    std::u32string s;
    float charOffset;
    bool kerned;
    float width;
  };
  const Case cases[] = {
      {"empty", U"", -2, false, 0},
      {"one letter has no extra advance", U"a", -2, false, 10},
      {"letter spacing between letters", U"ab", -2, false, 10 + 12 - 2},
      {"space is spaceWidth", U"a b", 0, false, 10 + 4 + 12},
      {"newline and * are zero wide but spaced", U"a\n*b", 1, false, 10 + 1 + 1 + 1 + 12},
      {"glyph widths are cut in measuring", U"..", 0, false, 20},
      {"a kerning pair replaces letter spacing", U"AV", 7, true, 9 + 11 - 5},
      {"the reversed pair is not kerned", U"VA", 7, true, 11 + 9 + 7},
      {"pairs of whole characters", U"лв", 0, true, 8 + 8 + 3},
      {"an empty dictionary is no kerning", U"AV", 7, false, 9 + 11 + 7},
      {"a character outside the basic plane is one letter", U"a\U0001F600", 1, false, 10 + 1 + 14},
      {"a character the font lacks is zero wide", U"aZ", 0, false, 10},
  };
  // Passed by address, so the unkerned cases hand the font a dictionary that is present but empty,
  // not a null one.
  const KerningDictionary none;
  for (const Case& c : cases) {
    AssertionCapture reports;
    Ref<Font> font = sampleFont(c.kerned ? &pairs : &none);
    font->setCharOffsetLineOffsetSpaceWidth(c.charOffset, 0, 4);
    EXPECT_FLOAT_EQ(font->stringWidth(std::u32string_view(c.s)), c.width) << c.what;
  }
}

TEST(Font, LowBytesOfCyrillicLettersDoNotFindLatinPairs) {
  // л is U+043B and в U+0432: their low bytes are ';' and '2'.
  const KerningDictionary pairs{{";2", "-9"}};
  Ref<Font> font = sampleFont(&pairs);
  // Were the letters cut to their low bytes, the pair would match and the width would be 8 + 8 - 9
  // = 7.
  EXPECT_FLOAT_EQ(font->stringWidth(std::u32string_view(U"лв")), 16);
}

TEST(Font, CharacterLookUps) {
  AssertionCapture reports;
  Ref<Font> font = sampleFont();
  font->setCharOffsetLineOffsetSpaceWidth(0, 0, 6);
  // A space is drawable though the list of characters has none; its width is the 6 set above.
  EXPECT_TRUE(font->canDraw(U' '));
  EXPECT_TRUE(font->canDraw(U'л'));
  EXPECT_FALSE(font->canDraw(U'Z'));
  EXPECT_FLOAT_EQ(font->getCharWidth(U'.'), 10.6f);
  EXPECT_FLOAT_EQ(font->getCharWidth(U' '), 6);
  EXPECT_EQ(font->getCharQuad(U'\U0001F600'), 7);
  // Checked before the failing look-up, which shows that canDraw of a missing letter reports
  // nothing and that the one message comes from getCharQuad.
  EXPECT_EQ(reports.count(), 0);
  EXPECT_EQ(font->getCharQuad(U'Z'), -1);
  EXPECT_EQ(reports.messages(), std::vector<std::string>{"Char Z not found in font"});
  EXPECT_EQ(font->getCharmap(5), font->getCharmap(0));
  EXPECT_EQ(font->totalCharmaps(), 1);
  EXPECT_FLOAT_EQ(font->fontHeight(), 20);
}

TEST(Font, AListLongerThanTheAtlasIsReportedAndCutToIt) {
  AssertionCapture reports;
  // Two letters but one width make an atlas of one quad. The report comes while the font is built,
  // so the capture has to stand before it.
  Ref<Font> font = makeCellFont(U"ab", std::vector<float>{10}, 20);
  EXPECT_EQ(reports.count(), 1);
  EXPECT_TRUE(font->canDraw(U'a'));
  EXPECT_FALSE(font->canDraw(U'b'));
}

TEST(FontLoader, ReadsMetricsCharactersAndKerningOfAFontRow) {
  TempDir folder;
  std::vector<uint8_t> pixels(30 * 10 * 2, 0xFF);
  const std::vector<uint8_t> raw = makeRawTextureFile(30, 10, PIXEL_FORMAT_RGBA4444, pixels);
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before the loader reads it.
  std::ofstream(folder.file("f.raw"), std::ios::binary)
      .write(reinterpret_cast<const char*>(raw.data()), static_cast<std::streamsize>(raw.size()));
  ResourceMgr::setResourceFolder(folder.path());
  // Each quad is x, y, width, height: widths 10, 12 and 8 fill the 30 pixels of the texture. The
  // kerning list alternates pair and amount, and its last entry has no amount.
  const ResEntry rows[] = {
      {"f.raw", RESOURCE_TYPE_FONT,
       "<info format=\"2\" fileFormat=\"4\" filter=\"1\" charoff=\"-1\" lineoff=\"-4\" space=\"7\">"
       "<quads>0,0,10,10,10,0,12,10,22,0,8,10</quads><chars>AVж</chars>"
       "<kerning>AV,-3,Vж,2,odd</kerning></info>"},
  };
  Font::registerResourceLoader();
  ResourceMgr mgr;
  mgr.setResList(rows, 1);
  Ref<Font> font = refCast<Font>(mgr.loadResource(0));
  // The folder is a static setting. It is reset before the assertion, which may leave the test
  // early, so that later tests don't inherit it.
  ResourceMgr::setResourceFolder("");
  ASSERT_TRUE(font);
  EXPECT_FLOAT_EQ(font->lineOffset, -4);
  EXPECT_FLOAT_EQ(font->spaceWidth, 7);
  EXPECT_FLOAT_EQ(font->fontHeight(), 10);
  // 10 - 3 + 12 + 2 + 8, and 10 + 8 with the plain letter spacing.
  EXPECT_FLOAT_EQ(font->stringWidth(std::string_view("AVж")), 29);
  // No pair matches here, so charoff counts: 10 - 1 + 8.
  EXPECT_FLOAT_EQ(font->stringWidth(std::string_view("Aж")), 17);
}

}  // namespace
