// Rich text: markup into lines of pieces.
#include <gtest/gtest.h>

#include "FontFixtures.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/visual/font/RichText.h"
#include "tillerkit/visual/font/Text.h"

namespace {

// Resource ids only: the keys under which the fixture files its two fonts.
constexpr int kBig = 6;
constexpr int kSmall = 7;

using Tree = std::vector<std::vector<std::string>>;

class RichTextTest : public ::testing::Test {
protected:
  // The two fonts hold the same letters in different sizes, so a width or height tells which one
  // set a piece. The bracket is among them because some markup leaves it behind as text.
  RichTextTest() {
    Ref<Font> big = makeCellFont(U"abcdefxy]", 10, 20);
    big->setCharOffsetLineOffsetSpaceWidth(0, 0, 5);
    Ref<Font> small = makeCellFont(U"abcdefxy]", 6, 12);
    small->setCharOffsetLineOffsetSpaceWidth(0, 0, 3);
    resources.fonts[kBig] = Ref<FontGeneric>(big.get());
    resources.fonts[kSmall] = Ref<FontGeneric>(small.get());
  }

  Ref<RichText> make(const std::string& s, float maxWidth = 0,
                     const std::vector<Ref<BaseElement>>* elements = nullptr) {
    return RichText::createWithStringAndBaseElementsBigFntSmallFntScaleFactorMaxWidthElements(
        s, kBig, kSmall, 1, maxWidth, elements);
  }

  static BaseElement* line(RichText* r, int i) { return r->getChild(i); }
  // Null when the child is an inserted element and not a Text, so ask only for pieces known to be
  // text.
  static Text* piece(RichText* r, int l, int p) {
    return dynamic_cast<Text*>(line(r, l)->getChild(p));
  }

  // Each line's pieces: the text's string, "#" for an inserted element.
  static Tree tree(RichText* r) {
    Tree lines;
    for (Object* l : *r->getChilds()) {
      std::vector<std::string> pieces;
      for (Object* p : *static_cast<BaseElement*>(l)->getChilds()) {
        const auto* text = dynamic_cast<Text*>(p);
        // A text without a string gives "?", which keeps it apart from the empty piece of an empty
        // line.
        pieces.push_back(text ? text->getString().value_or("?") : "#");
      }
      lines.push_back(pieces);
    }
    return lines;
  }

  // Installed as the resource manager before the constructor's body runs and removed with the
  // fixture, so the font ids resolve for the whole test.
  FontResources resources;
};

TEST_F(RichTextTest, CutsWordsAndLines) {
  struct Case {
    const char* what;
    std::string s;
    float maxWidth;
    Tree lines;
  };
  // Big letters are 10 wide and a space 5. "aa bb" needs 20 + 5 + 20 = 45, so at 30 the second
  // word moves. With "nbsp;" the last two words count as one, 45 is too little for all three, and
  // both go down together.
  const Case cases[] = {
      {"plain words, no wrapping", "ab cd\nef", 0, {{"ab", " cd"}, {"ef"}}},
      {"the word that overflows moves without its space", "aa bb", 30, {{"aa"}, {"bb"}}},
      {"a word right after a tag never moves", "aa[h]bb", 30, {{"aa", "bb"}}},
      {"* is an invisible break", "aa*bb", 30, {{"aa"}, {"bb"}}},
      {"empty lines have an empty piece", "a\n\n\nb", 0, {{"a"}, {""}, {""}, {"b"}}},
      {"a space before a tag is a piece", "[/h]a [h]b", 0, {{"a", " ", "b"}}},
      {"an unknown tag letter leaves the rest as text", "[b]x", 0, {{"]x"}}},
      {"nbsp; never breaks", "aa bbnbsp;cc", 45, {{"aa"}, {"bb cc"}}},
      {"under [L] the leading space goes to the end", "[L]x y", 0, {{"x", "y "}}},
  };
  for (const Case& c : cases) {
    Ref<RichText> r = make(c.s, c.maxWidth);
    EXPECT_EQ(tree(r.get()), c.lines) << c.what;
  }
}

TEST_F(RichTextTest, StacksLinesAndFlowsPieces) {
  Ref<RichText> r = make("ab cd\n[/h]ef");
  // "ab" takes 20 and " cd" 25, its space included, which is why the second piece starts at 20 and
  // not at 25.
  EXPECT_FLOAT_EQ(line(r.get(), 0)->width, 45);
  EXPECT_FLOAT_EQ(line(r.get(), 1)->y, 20);
  // A big line of 20 and, after [/h], a small one of 12.
  EXPECT_FLOAT_EQ(r->height, 32);
  EXPECT_FLOAT_EQ(r->width, 45);
  EXPECT_FLOAT_EQ(piece(r.get(), 0, 1)->x, 20);
  EXPECT_EQ(piece(r.get(), 0, 0)->anchor, VCENTER | LEFT);
  EXPECT_EQ(line(r.get(), 0)->anchor, HCENTER | TOP);
  Ref<RichText> left = make("[L]x y");
  // Under [L] pieces are placed from the right edge leftwards: "x" takes the first 10, so the next
  // piece sits at -10 with a right anchor.
  EXPECT_FLOAT_EQ(piece(left.get(), 0, 1)->x, -10);
  EXPECT_EQ(piece(left.get(), 0, 1)->anchor, VCENTER | RIGHT);
}

TEST_F(RichTextTest, TagsSetColourAlignmentScaleOffsetAndRotation) {
  // Tags act on what follows them, across newlines too: the scale set at the end of the second
  // line shows on "c". Scale is in percent, and its empty second number leaves scaleY at 1.
  Ref<RichText> r = make("[l]a\n[c][#ff000080]b[s:-100:]\n[o:-4:6][a:-30]c");
  EXPECT_EQ(line(r.get(), 0)->anchor, LEFT | TOP);
  EXPECT_EQ(line(r.get(), 1)->anchor, LEFT | TOP);  // made by the newline, before [c]
  EXPECT_EQ(line(r.get(), 2)->anchor, HCENTER | TOP);
  // The last two digits are the alpha: hex 80 is 128.
  EXPECT_EQ(piece(r.get(), 1, 0)->color, (RGBAColor{1, 0, 0, 128 / 255.0f}));
  const Text* c = piece(r.get(), 2, 0);
  EXPECT_FLOAT_EQ(c->scaleX, -1);
  EXPECT_FLOAT_EQ(c->scaleY, 1);
  EXPECT_FLOAT_EQ(c->rotation, 30);
  EXPECT_FLOAT_EQ(c->y, 3);
}

TEST_F(RichTextTest, InsertsElementsOnce) {
  Ref<BaseElement> icon = create<BaseElement>();
  icon->width = 8;
  const std::vector<Ref<BaseElement>> elements{icon};
  AssertionCapture reports;
  // The last index saturates at 2^31, beyond int (the sanitizer build checks
  // that it is never converted).
  Ref<RichText> r = make("a[i:0]b[i:0][i:5][i:99999999999999999999]", 12, &elements);
  EXPECT_EQ(tree(r.get()), (Tree{{"a", "#", "b"}}));
  // The one report is for the second [i:0], whose element is already placed; indexes beyond the
  // list are skipped silently.
  EXPECT_EQ(reports.count(), 1);
  EXPECT_FLOAT_EQ(icon->x, 10);
}

TEST_F(RichTextTest, ElementIndexesBeyondTheListAreSkipped) {
  // Numbers saturate at 2^31 as a float, which no int holds; the sanitizer
  // build checks that such an index is never converted.
  struct Case {
    const char* what;
    std::string s;
    Tree lines;
  };
  // The cases close in on the limit of int: 2147483520 is 2^31 - 128 and still fits, while
  // 2147483647 has no float of its own and rounds up to 2^31.
  const Case cases[] = {
      {"the only element", "a[i:0]", {{"a", "#"}}},
      {"a minus sign is not read", "a[i:-0]", {{"a", "#"}}},
      {"one past the end", "a[i:1]", {{"a"}}},
      {"the largest float below 2^31", "a[i:2147483520]", {{"a"}}},
      {"the largest int, 2^31 as a float", "a[i:2147483647]", {{"a"}}},
      {"2^31", "a[i:2147483648]", {{"a"}}},
      {"twenty digits", "a[i:99999999999999999999]", {{"a"}}},
  };
  for (const Case& c : cases) {
    // A new element for each case, as one that is already placed would be refused and reported.
    const std::vector<Ref<BaseElement>> elements{create<BaseElement>()};
    AssertionCapture reports;
    Ref<RichText> r = make(c.s, 0, &elements);
    EXPECT_EQ(tree(r.get()), c.lines) << c.what;
    EXPECT_EQ(reports.count(), 0) << c.what;
  }
}

TEST_F(RichTextTest, MalformedTagsAreReportedAndReadInPlace) {
  struct Case {
    const char* what;
    std::string s;
    Tree lines;
  };
  // A wrong character is swallowed in place of the expected mark. In "[hx]ab" the x stands for the
  // bracket, so "]ab" is left. An [o:x:y] tag has three marks after its letter, and "5", "]" and
  // "a" are taken for them, leaving "b".
  const Case cases[] = {
      {"a colour cut off ends the scan", "a[#ff00", {{"a"}}},
      {"a one-letter tag without its bracket", "[hx]ab", {{"]ab"}}},
      {"a number tag without its colon", "[o5]ab", {{"b"}}},
  };
  for (const Case& c : cases) {
    AssertionCapture reports;
    Ref<RichText> r = make(c.s);
    EXPECT_EQ(tree(r.get()), c.lines) << c.what;
    // One tag can miss several marks, so only the presence of a report is fixed, not the number.
    EXPECT_GE(reports.count(), 1) << c.what;
  }
}

}  // namespace
