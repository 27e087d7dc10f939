// Text layout: line breaking, alignment, cutting with dots, sizes and fitting.
#include <gtest/gtest.h>

#include <algorithm>

#include "FontFixtures.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/XMLDocument.h"
#include "tillerkit/visual/ImageMultiDrawer.h"
#include "tillerkit/visual/font/Text.h"

namespace {

// Every letter 10 wide and 20 high, a space 5, no letter spacing.
Ref<Font> letters(bool withDot = true) {
  // The period is left out on request because the cutting test needs a font that cannot draw the
  // dots.
  Ref<Font> font = makeCellFont(
      withDot ? U"abcdefghijklmnopqrstuvwxyz." : U"abcdefghijklmnopqrstuvwxyz", 10, 20);
  font->setCharOffsetLineOffsetSpaceWidth(0, 0, 5);
  return font;
}

// Sets the string and the wrap width in one step. A width of -1 stands for the text's own width,
// so only newlines break it. Callers pass the pointer of a temporary font, so the text has to hold
// a reference of its own.
Ref<Text> laidOut(FontGeneric* font, const std::string& s, float wrapWidth) {
  Ref<Text> text = create<Text>(font);
  text->setStringAndWidth(s, wrapWidth);
  return text;
}

// The x of the glyph quads placed in char map 0, in placing order.
std::vector<float> glyphXs(const Text& text) {
  std::vector<float> xs;
  // A text that placed nothing in char map 0 may have no batch there, and the result is then
  // empty. The loop runs to stringLength, which counts the glyphs of the whole text, so this
  // helper suits only fonts whose glyphs all sit in one char map.
  const auto* batch = text.multiDrawers->objectAs<ImageMultiDrawer>(0);
  for (int i = 0; batch != nullptr && i < text.stringLength; ++i)
    xs.push_back(batch->vertices[i].tlX);
  return xs;
}

// The font has no letter spacing, so widths add up plainly: "aa bb" is 20 + 5 + 20 = 45 and fits
// in 50, while " ccc" would bring it to 80 and goes to the next line.
TEST(Text, BreaksLines) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* what;
    std::string s;
    float wrapWidth;
    Lines lines;
    // Counts the glyphs placed, not the characters. Spaces are left out, and so are characters the
    // font lacks: "aaa*bbb" keeps its star in the line's string but places 6 glyphs.
    int glyphs;
  };
  // The balancing cases can be checked by adding widths. "aaaa bb ccc dddd" is 145 wide, over 120;
  // filling the first line would give 100 and 40, and moving "ccc" down gives 65 and 75. "aaa bb
  // ccc" stays at 55 and 30, since moving "bb" would only swap the difference to 30 and 55.
  const Case cases[] = {
      {"own width: one line per newline part", "ab cd\nefg", -1, {"ab cd", "efg"}, 7},
      {"a break at a space drops the space", "aa bb ccc", 50, {"aa bb", "ccc"}, 7},
      {"several spaces at a break are all skipped", "aa   bb", 22, {"aa", "bb"}, 4},
      {"so are spaces after a newline", "aa\n   bb", 22, {"aa", "bb"}, 4},
      {"a * break in a narrow width", "aaa*bbb", 40, {"aaa", "bbb"}, 6},
      {"a * joins words that fit", "aaa*bbb", 100, {"aaa*bbb"}, 6},
      {"a word wider than the width stays whole", "aaaaaa", 30, {"aaaaaa"}, 6},
      {"a trailing newline adds no line", "ab\n", 100, {"ab"}, 2},
      {"two newlines give an empty line", "ab\n\ncd", 100, {"ab", "", "cd"}, 4},
      {"a last line ending in * is kept", "ab*", 100, {"ab*"}, 2},
      {"a last line ending in a space is kept", "ab ", 100, {"ab "}, 2},
      {"a leftover of break characters only is no line", "ab\n*", 100, {"ab"}, 2},
      {"nor is one of spaces and stars", "ab\n* *", 100, {"ab"}, 2},
      {"a whole character outside the basic plane", "a\U0001F600", 100, {"a\U0001F600"}, 1},
      {"kana and Han break without a space", "あいう漢字え", 30, {"あいう", "漢字え"}, 6},
      {"but never before a closing mark", "あいう。え", 30, {"あい", "う。え"}, 5},
      {"nor after an opening bracket", "あい「う」", 30, {"あい", "「う」"}, 5},
      {"a space before them stays the break", "ab あいう", 30, {"ab", "あいう"}, 5},
      // Japanese breaks between phrases: before Han or katakana after
      // hiragana, or after a closing mark; inside a phrase only when it is
      // wider than the line.
      {"a phrase goes whole to the next line",
       "あいうえ漢字えおかき",
       60,
       {"あいうえ", "漢字えおかき"},
       10},
      {"so does one after a closing mark", "あい。うえおかきく", 60, {"あい。", "うえおかきく"}, 9},
      {"a phrase wider than the line breaks inside",
       "あいうえおかきくけこ",
       60,
       {"あいうえお", "かきくけこ"},
       10},
      {"and so does one carried to a line it does not fit",
       "あい漢字えおかきく",
       40,
       {"あい", "漢字えお", "かきく"},
       9},
      {"Chinese breaks between any two", "漢字漢字漢字漢字", 60, {"漢字漢字", "漢字漢字"}, 8},
      // A paragraph's last two lines are balanced: the last keeps three
      // characters at least and the two come as near a width as the words
      // let them, the last line still fitting.
      {"a syllable and its mark take their word", "うえて漢字う！", 60, {"うえて", "漢字う！"}, 7},
      {"or the characters before", "あいうえあい。", 60, {"あいうえ", "あい。"}, 7},
      {"at each paragraph's end", "うえて漢字う！\nab", 60, {"うえて", "漢字う！", "ab"}, 9},
      {"as far as the width lets them", "あいうえ。", 30, {"あい", "うえ。"}, 5},
      {"a short last word takes the word before", "aaa bb c", 60, {"aaa", "bb c"}, 6},
      {"two lines of words come near a width",
       "aaaa bb ccc dddd",
       120,
       {"aaaa bb", "ccc dddd"},
       13},
      {"only the last two",
       "aaaa bb ccc dddd eeeeeeee f",
       120,
       {"aaaa bb ccc", "dddd", "eeeeeeee f"},
       22},
      {"a last line that balances no better stays", "aaa bb ccc", 60, {"aaa bb", "ccc"}, 8},
  };
  // The star and the emoji are missing from this font on purpose, as the glyph counts above rely
  // on it; a letter added here changes those counts.
  Ref<Font> font =
      makeCellFont(U"abcdefghijklmnopqrstuvwxyz.あいうえおかきくけこて漢字。！「」", 10, 20);
  font->setCharOffsetLineOffsetSpaceWidth(0, 0, 5);
  for (const Case& c : cases) {
    // Holds what is reported while strings with missing letters are laid out; this test does not
    // check the reports.
    AssertionCapture reports;
    Ref<Text> text = laidOut(font.get(), c.s, c.wrapWidth);
    EXPECT_EQ(text->getLines(), c.lines) << c.what;
    EXPECT_EQ(text->stringLength, c.glyphs) << c.what;
  }
}

// With letter spacing a space advances further than it is wide: a break at a
// single space carries the difference into the next line; a run of spaces
// carries nothing.
TEST(Text, ABreakAtASingleSpaceCarriesItsSpacing) {
  using Lines = std::vector<std::string>;
  Ref<Font> font = letters();
  font->setCharOffsetLineOffsetSpaceWidth(2, 0, 5);
  // The letter spacing of 2 makes the single space advance 7 while it is 5 wide. "b ccc" is 10 + 2
  // + 5 + 2 + 34 = 53 and would fit in 54, but the 2 carried over from the break makes it 55, so
  // "ccc" moves down. After the two spaces of the next string nothing is carried and "b ccc" stays
  // together.
  EXPECT_EQ(laidOut(font.get(), "aaaaa b ccc", 54)->getLines(), (Lines{"aaaaa", "b", "ccc"}));
  EXPECT_EQ(laidOut(font.get(), "aaaaa  b ccc", 54)->getLines(), (Lines{"aaaaa", "b ccc"}));
}

// A last line without a single drawable glyph still counts as a line, unlike a leftover of spaces
// and stars, so the height is two lines of 20.
TEST(Text, KeepsALastLineOfLettersTheFontLacks) {
  AssertionCapture reports;
  Ref<Text> text = laidOut(letters().get(), "ab\nЖЖ", 100);
  EXPECT_EQ(text->getLines(), (std::vector<std::string>{"ab", "ЖЖ"}));
  EXPECT_FLOAT_EQ(text->height, 40);
}

TEST(Text, AlignsLinesInTheWrapWidth) {
  struct Case {
    int align;
    std::vector<float> xs;
  };
  // Ten letters make a line of 100, which leaves 51 of the 151. RIGHT starts at 51; HCENTER starts
  // at half of it, and the glyphs land on whole positions from 26 on.
  const Case cases[] = {
      {LEFT, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90}},
      {HCENTER, {26, 36, 46, 56, 66, 76, 86, 96, 106, 116}},  // starts at 25.5
      {RIGHT, {51, 61, 71, 81, 91, 101, 111, 121, 131, 141}},
  };
  for (const Case& c : cases) {
    Ref<Text> text = create<Text>(letters().get());
    text->setAlignment(c.align);
    text->setStringAndWidth("aaaaaaaaaa", 151);
    EXPECT_EQ(glyphXs(*text), c.xs) << c.align;
    // The width is the wrap width, not the 100 the letters take up.
    EXPECT_FLOAT_EQ(text->width, 151);
  }
  AssertionCapture reports;
  Ref<Text> text = create<Text>(letters().get());
  // A vertical alignment alone is not accepted for a text and gives exactly one report.
  text->setAlignment(VCENTER);
  EXPECT_EQ(reports.count(), 1);
}

TEST(Text, CutsToTheMaximumHeightWithThreeDots) {
  struct Case {
    const char* what;
    bool fontHasDot;
    float wrapWidth;
    std::vector<float> xs;
  };
  // A height of 40 leaves room for two lines of 20. In the first case "bbb" fills the width of 30,
  // so one letter goes and the dots stand at 20, 30 and 40. In the second, 60 of letters and 30 of
  // dots fit in 100, so no letter is lost.
  const Case cases[] = {
      // The second line "bbb" loses its last letter: the dots would not fit after it.
      {"dots replace the last letter", true, 30, {0, 10, 20, 0, 10, 20, 30, 40}},
      {"dots after the last letter", true, 100, {0, 10, 20, 0, 10, 20, 30, 40, 50, 60, 70, 80}},
      {"no dot in the font: no dots", false, 30, {0, 10, 20, 0, 10, 20}},
  };
  for (const Case& c : cases) {
    AssertionCapture reports;
    Ref<Text> text = create<Text>(letters(c.fontHasDot).get());
    // The limit is set before the string so that the layout started by the string already cuts to
    // it.
    text->maxHeight = 40;
    // At 30 the spaces become the breaks; at 100 the newlines make the three lines.
    text->setStringAndWidth(c.wrapWidth == 30 ? "aaa bbb ccc" : "aaa\nbbbbbb\nc", c.wrapWidth);
    EXPECT_EQ(glyphXs(*text), c.xs) << c.what;
    EXPECT_FLOAT_EQ(text->height, 40) << c.what;
    EXPECT_EQ(reports.count(), 0) << c.what;
  }
}

TEST(Text, HeightCountsEveryLineWithTheLineOffset) {
  Ref<Font> font = makeCellFont(U"ab", 10, 30);
  font->setCharOffsetLineOffsetSpaceWidth(0, -5, 5);
  // The line offset applies between lines only: 3 * 30 - 2 * 5 = 80, and a single line keeps its
  // full 30.
  EXPECT_FLOAT_EQ(laidOut(font.get(), "a\nb\na", -1)->height, 80);
  EXPECT_FLOAT_EQ(laidOut(font.get(), "ab", -1)->height, 30);
}

TEST(Text, HasNoLimitOfLinesOrCharacterPositions) {
  std::string many;
  for (int i = 0; i < 300; ++i) many += "a\n";
  EXPECT_EQ(laidOut(letters().get(), many, 100)->getLines().size(), 300u);
  // 44000 characters, far past any 16-bit character position.
  std::string spaced;
  for (int i = 0; i < 2000; ++i) spaced += "ab" + std::string(20, ' ');
  Ref<Text> text = laidOut(letters().get(), spaced, 1000);
  int letterCount = 0;
  for (const std::string& line : text->getLines())
    letterCount += static_cast<int>(std::count(line.begin(), line.end(), 'a'));
  // Counting letters over all lines shows that no stretch of the string was lost, whatever the
  // breaks did with the spaces.
  EXPECT_EQ(letterCount, 2000);
  EXPECT_EQ(text->stringLength, 4000);
}

TEST(Text, ScalesToFit) {
  Ref<Text> line = create<Text>(letters().get());
  line->setString("aaaa");
  line->scaleToFitWidth(20);
  EXPECT_FLOAT_EQ(line->scaleX, 0.5f);
  // The text is 40 wide, so a width of 80 brings the scale back to 1 and does not enlarge it.
  line->scaleToFitWidth(80);
  EXPECT_FLOAT_EQ(line->scaleY, 1);
  // Wrapped at 20, "aa aa aa aa" is four lines, 80 high.
  Ref<Text> block = create<Text>(letters().get());
  block->setString("aa aa aa aa");
  block->scaleToFitRect2(Vector{20, 40});
  EXPECT_FLOAT_EQ(block->scaleX, 0.5f);
  block->scaleToFitRect(Vector{20, 40});
  EXPECT_FLOAT_EQ(block->scaleY, 0.5f);
  // The wrap width is in unscaled units: 20 wide at a scale of 0.5 gives 40. "aa aa" is 45 and
  // still does not fit, so the four lines stay 80 high and half of that fills the 40.
  EXPECT_FLOAT_EQ(block->wrapWidth, 40);
  block->scaleToFitRect(Vector{20, 100});
  EXPECT_FLOAT_EQ(block->scaleY, 1);
  AssertionCapture reports;
  Ref<Text> empty = create<Text>(letters().get());
  // An empty text has no width to work a scale out from, and that is reported.
  empty->scaleToFitWidth(10);
  EXPECT_GE(reports.count(), 1);
}

TEST(Text, LayoutConstructorReadsFontAlignAndHeight) {
  FontResources resources;
  // The temporary font handle ends with this statement; the reference stored here keeps the font
  // alive for the lookup by number.
  resources.fonts[4] = Ref<FontGeneric>(letters().get());
  Ref<XMLDocument> doc = create<XMLDocument>();
  doc->parseData(R"(<Text font="4" align="RIGHT" height="20"/>)");
  Ref<Text> text = refCast<Text>(Text::createFromXML(doc->root()));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->font.get(), resources.fonts[4].get());
  EXPECT_EQ(text->align, RIGHT);
  EXPECT_FLOAT_EQ(text->maxHeight, 20);
  AssertionCapture reports;
  Ref<XMLDocument> bare = create<XMLDocument>();
  bare->parseData(R"(<Text/>)");
  Text::createFromXML(bare->root());
  // Other reports may follow the one for the missing font, so only the first message is compared.
  ASSERT_GE(reports.count(), 1);
  EXPECT_EQ(reports.messages().front(), "XML error: no attribute font, xml stack: Text");
}

}  // namespace
