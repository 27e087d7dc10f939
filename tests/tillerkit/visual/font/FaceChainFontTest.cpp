// Alpha-only textures of a string, drawn through the run-time face chain
// and checked on real pixels.
#include "tillerkit/visual/font/FaceChainFont.h"

#include <gtest/gtest.h>

#include "support/GLTestContext.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/support/Texture2D.h"
#include "tillerkit/visual/font/FontFaceChain.h"

namespace {

bool inked(Rgba p) { return p.r > 100; }

class TextTextureTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(context.ready()) << context.error();
    FaceChainFont::install();
  }

  // The texture in white over black at the top-left corner: its coverage.
  RgbaImage drawn(Texture2D* texture) {
    context.clear(0, 0, 0, 1);
    drawTexture(texture, 0, 0);
    return context.pixels();
  }

  GLTestContext context{256, 128};
};

TEST_F(TextTextureTest, ATextureOfAStringIsAlphaOnlyWithSidesOfPowersOfTwo) {
  Ref<Texture2D> text = Texture2D::createWithStringDimensionsAlignmentFontNameFontSize(
      "Hi", TextureSize{100.7, 30}, LEFT, "DejaVu Sans", 20);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->pixelFormat(), PIXEL_FORMAT_A8);
  EXPECT_EQ(text->width(), 128);
  EXPECT_EQ(text->height(), 32);
  EXPECT_EQ(text->contentSize(), (TextureSize{100.7, 30}));
  const PixelBox ink = boundingBox(drawn(text.get()), inked);
  EXPECT_GE(ink.left, 0);
  EXPECT_LT(ink.left, 6);
  EXPECT_LT(ink.right, 40);
  EXPECT_LT(ink.bottom, 30);
}

// Each line stands at the left, in the middle or at the right of its box.
TEST_F(TextTextureTest, TheAlignmentPlacesTheStringInItsBox) {
  const struct {
    int alignment;
    int minLeft, maxLeft, minRight, maxRight;
  } cases[] = {
      {LEFT, 0, 5, 10, 60},
      {HCENTER, 70, 90, 110, 130},
      {RIGHT, 140, 195, 190, 199},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alignment);
    Ref<Texture2D> text = Texture2D::createWithStringDimensionsAlignmentFontNameFontSize(
        "Hmm", TextureSize{200, 40}, c.alignment, "DejaVu Sans", 20);
    ASSERT_NE(text, nullptr);
    const PixelBox ink = boundingBox(drawn(text.get()), inked);
    EXPECT_GE(ink.left, c.minLeft);
    EXPECT_LE(ink.left, c.maxLeft);
    EXPECT_GE(ink.right, c.minRight);
    EXPECT_LE(ink.right, c.maxRight);
  }
}

// Words go on as many lines as the box's width asks, none past its right
// edge; a line that does not fit the box's height is cut.
TEST_F(TextTextureTest, WordsWrapAtTheBoxWidthAndStopAtItsFoot) {
  const std::string words = "one two three four";
  Ref<Texture2D> wide = Texture2D::createWithStringDimensionsAlignmentFontNameFontSize(
      words, TextureSize{250, 120}, LEFT, "DejaVu Sans", 20);
  Ref<Texture2D> narrow = Texture2D::createWithStringDimensionsAlignmentFontNameFontSize(
      words, TextureSize{90, 120}, LEFT, "DejaVu Sans", 20);
  Ref<Texture2D> low = Texture2D::createWithStringDimensionsAlignmentFontNameFontSize(
      words, TextureSize{90, 30}, LEFT, "DejaVu Sans", 20);
  ASSERT_TRUE(wide && narrow && low);
  const PixelBox oneLine = boundingBox(drawn(wide.get()), inked);
  const PixelBox lines = boundingBox(drawn(narrow.get()), inked);
  const PixelBox cut = boundingBox(drawn(low.get()), inked);
  EXPECT_GT(oneLine.right, 150);
  EXPECT_LT(oneLine.bottom, 26);
  const float line = FontFaceChain("DejaVu Sans").lineHeight(20);
  EXPECT_LT(lines.right, 90);
  EXPECT_GT(lines.bottom, 2 * line) << "three lines: \"one two\", \"three\", \"four\"";
  EXPECT_LT(lines.bottom, 3 * line);
  EXPECT_LT(cut.bottom, 30);
  EXPECT_EQ(cut.top, lines.top);
}

// The short form measures the string and centres it in that box, which it
// fills.
TEST_F(TextTextureTest, TheShortFormTakesTheBoxTheStringMeasures) {
  Ref<Texture2D> text = Texture2D::createWithStringFontNameFontSize("Hello", "DejaVu Sans", 20);
  ASSERT_NE(text, nullptr);
  const TextureSize box = text->contentSize();
  EXPECT_GT(box.width, 40);
  EXPECT_LT(box.width, 70);
  EXPECT_GE(box.height, 20);
  EXPECT_LT(box.height, 30);
  const PixelBox ink = boundingBox(drawn(text.get()), inked);
  EXPECT_LE(ink.left, 3);
  EXPECT_GE(ink.right, static_cast<int>(box.width) - 5);
  EXPECT_LT(ink.right, static_cast<int>(box.width));
}

// A letter the named face lacks comes from the run-time chain, on the same
// baseline.
TEST_F(TextTextureTest, ALetterTheNamedFaceLacksComesFromTheRunTimeChain) {
  ASSERT_EQ(FontFaceChain("Comic Neue").familyFor(U'Ж'), "");
  Ref<Texture2D> mixed = Texture2D::createWithStringDimensionsAlignmentFontNameFontSize(
      "ЖЖЖ", TextureSize{120, 40}, LEFT, "Comic Neue", 24);
  ASSERT_NE(mixed, nullptr);
  const RgbaImage image = drawn(mixed.get());
  EXPECT_GT(countPixels(image, inked), 100);
  EXPECT_GT(boundingBox(image, inked).right, 40);
}

// Whether each column of the picture holds ink.
std::vector<bool> inkColumns(const RgbaImage& image) {
  std::vector<bool> columns(static_cast<size_t>(image.width), false);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (inked(pixelAt(image, x, y))) columns[static_cast<size_t>(x)] = true;
    }
  }
  return columns;
}

// A string is set as a text element sets it: in the first face that has
// all its letters (the Latin of a Russian line too), the named face giving
// only the lines' baseline, and not letter by letter.
TEST_F(TextTextureTest, AStringTheNamedFaceCannotSetWholeIsSetInOneFace) {
  const auto columns = [&](const char* string, const char* face) {
    Ref<Texture2D> text = Texture2D::createWithStringDimensionsAlignmentFontNameFontSize(
        string, TextureSize{200, 40}, LEFT, face, 20);
    EXPECT_NE(text, nullptr);
    return text ? inkColumns(drawn(text.get())) : std::vector<bool>{};
  };
  ASSERT_EQ(FontFaceChain("Comic Neue:bold").familyFor(U'Ж'), "");
  EXPECT_EQ(columns("Gulpo Жук", "Comic Neue:bold"), columns("Gulpo Жук", "DejaVu Sans:bold"));
  EXPECT_NE(columns("Gulpo", "Comic Neue:bold"), columns("Gulpo", "DejaVu Sans:bold"))
      << "the two faces draw Latin apart";
}

// Lines break as a text element's do: '*' is an invisible break, and a line
// of kana never starts with a closing mark (the syllable before it goes
// along).
TEST_F(TextTextureTest, LinesBreakAsATextElementsDo) {
  const auto image = [&](const char* string, double width) {
    Ref<Texture2D> text = Texture2D::createWithStringDimensionsAlignmentFontNameFontSize(
        string, TextureSize{width, 120}, LEFT, "WenQuanYi Micro Hei", 20);
    EXPECT_NE(text, nullptr);
    return text ? drawn(text.get()) : RgbaImage();
  };
  EXPECT_EQ(image("ab*cd", 200).pixels, image("abcd", 200).pixels);
  const float kana = FontFaceChain("WenQuanYi Micro Hei").measure(U'あ', 20);
  const float line = FontFaceChain("WenQuanYi Micro Hei").lineHeight(20);
  const RgbaImage lines = image("あいう。え", 3 * kana);
  RgbaImage second = lines;
  for (int y = 0; y < static_cast<int>(line); ++y) {
    std::fill(second.at(0, y), second.at(0, y) + 4 * second.width, 0);
  }
  EXPECT_GT(boundingBox(second, inked).right, 2 * kana) << "\"う。え\" on the second line";
}

TEST_F(TextTextureTest, AnUnknownFontGivesNoneAndNoFontIsReportedAndDrawsNothing) {
  EXPECT_EQ(Texture2D::createWithStringFontNameFontSize("Hi", "No Such Face", 20), nullptr);
  EXPECT_EQ(Texture2D::createWithStringDimensionsAlignmentFontNameFontSize(
                "Hi", TextureSize{64, 32}, LEFT, "No Such Face", 20),
            nullptr);
  AssertionCapture capture;
  Ref<Texture2D> blank =
      Texture2D::createWithStringDimensionsAlignmentFont("Hi", TextureSize{64, 32}, LEFT, nullptr);
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(capture.messages(), std::vector<std::string>{"Invalid font"});
  EXPECT_EQ(countPixels(drawn(blank.get()), inked), 0);
  // No drawing of no size, or of more than a texture holds.
  for (TextureSize box : {TextureSize{0.5, 32}, TextureSize{64, 0}, TextureSize{5000, 32}}) {
    EXPECT_EQ(Texture2D::createWithStringDimensionsAlignmentFontNameFontSize("Hi", box, LEFT,
                                                                             "DejaVu Sans", 20),
              nullptr);
  }
}

}  // namespace
