// Bitmap fonts rendered by the resource generator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resgen/BitmapFontFiles.h"
#include "resgen/GlyphFaces.h"
#include "resgen/ManifestReader.h"

namespace {

using namespace resgen;

std::string textOf(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// The integers inside <tag>...</tag>.
std::vector<int> numbersIn(const std::string& text, const std::string& tag) {
  // Skips the tag's name and its two angle brackets, so "quads" moves the start by 7. The tag must
  // be in the text.
  const size_t start = text.find("<" + tag + ">") + tag.size() + 2;
  const std::string items = text.substr(start, text.find("</" + tag + ">") - start);
  std::vector<int> numbers;
  for (size_t at = 0; at < items.size();) {
    // The last number has no comma after it, so the search result is cut to the text's size. In
    // "0,12,30" the last step takes comma as 7 and sets at to 8, which ends the loop; without the
    // cut, npos + 1 would wrap to 0 and start again.
    const size_t comma = std::min(items.find(',', at), items.size());
    numbers.push_back(std::stoi(items.substr(at, comma - at)));
    at = comma + 1;
  }
  return numbers;
}

// Returns the manifest even when reading failed; a caller that expects mistakes passes errors to
// see them, and they replace what it held.
ResourceManifest manifestOf(const std::string& text, std::vector<std::string>* errors = nullptr) {
  ManifestReader reader;
  ResourceManifest manifest;
  reader.readText(text, "fonts.xml", manifest);
  if (errors != nullptr) *errors = reader.errors();
  return manifest;
}

const char* const kFont =
    R"(<manifest><font file="f.raw" scales="1,2" chars="AVж" size="20" top="4" height="30" margin="1")"
    R"( charoff="-1" lineoff="-6" space="7" outline="#000000" stroke="2" outlineY="1" kerning="AV:-3,Vж:2"/></manifest>)";

// The texts' letters below the limit that the list lacks and the game's own
// face (the chain's first) draws come after it, once each, in the order the
// texts use them; others (Cyrillic, kana) stay with the run-time glyphs.
TEST(BitmapFontFiles, AddsTheLettersOfAStringTablesTexts) {
  // The list has A and B already, so the texts add C and Ñ. The star, the space and the line break
  // add nothing, and neither do the Cyrillic letters, though their codes (1046 and 1078) are below
  // 3000.
  const ResourceManifest manifest = manifestOf(
      R"(<manifest><font file="f.raw" chars="AB" textsOf="s.xml" textsBelow="3000" size="20" height="30"/>)"
      R"(<strings file="s.xml" locales="en,ru,ja" fallback="en">)"
      R"(<string name="X"><en>A*B C</en><ru>Жук ж</ru><ja>ジ</ja></string>)"
      R"(<string name="Y"><en>Ñ
Ж</en></string></strings></manifest>)");
  GeneratedFiles files;
  std::vector<std::string> errors;
  ASSERT_TRUE(generateFonts(manifest, files, errors)) << (errors.empty() ? "" : errors[0]);
  EXPECT_NE(textOf(files.at("f.raw.info.xml")).find("<chars>ABCÑ</chars>"), std::string::npos)
      << textOf(files.at("f.raw.info.xml"));
  const ResourceManifest noTable = manifestOf(
      R"(<manifest><font file="f.raw" chars="A" textsOf="none.xml" size="20" height="30"/></manifest>)");
  // Drops earlier messages so that errors[0] comes from the call below.
  errors.clear();
  EXPECT_FALSE(generateFonts(noTable, files, errors));
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("no string table writes none.xml"), std::string::npos) << errors[0];
}

// Measures in the manifest are for scale 1 and are multiplied for the _hd file: at scale 2 charoff
// is -2, lineoff -12, space 14 and the AV kerning -6. The letters stay the same.
TEST(BitmapFontFiles, DescribesEveryScaleWithScaledMetrics) {
  GeneratedFiles files;
  std::vector<std::string> errors;
  ASSERT_TRUE(generateFonts(manifestOf(kFont), files, errors)) << (errors.empty() ? "" : errors[0]);
  ASSERT_TRUE(files.count("f.raw") && files.count("f_hd.raw"));
  for (int scale : {1, 2}) {
    const std::string file = scale == 1 ? "f.raw" : "f_hd.raw";
    const std::string info = textOf(files.at(file + ".info.xml"));
    EXPECT_NE(
        info.find("charoff=\"" + std::to_string(-scale) + "\" lineoff=\"" +
                  std::to_string(-6 * scale) + "\" space=\"" + std::to_string(7 * scale) + "\""),
        std::string::npos)
        << info;
    EXPECT_NE(info.find("<chars>AVж</chars>"), std::string::npos) << info;
    EXPECT_NE(info.find("<kerning>AV," + std::to_string(-3 * scale) + ",Vж," +
                        std::to_string(2 * scale) + "</kerning>"),
              std::string::npos)
        << info;
    const std::vector<int> quads = numbersIn(info, "quads");
    // Three letters with four numbers each: x, y, width and height.
    ASSERT_EQ(quads.size(), 12u);
    for (int q = 0; q < 3; ++q) {
      EXPECT_EQ(quads[q * 4 + 3], 30 * scale);
      EXPECT_GT(quads[q * 4 + 2], 2 * scale);  // the advance plus two margins
    }
  }
}

TEST(BitmapFontFiles, EveryCellHasInkOfItsOwnAndTheSameManifestGivesTheSameBytes) {
  GeneratedFiles first;
  GeneratedFiles second;
  std::vector<std::string> errors;
  ASSERT_TRUE(generateFonts(manifestOf(kFont), first, errors));
  ASSERT_TRUE(generateFonts(manifestOf(kFont), second, errors));
  EXPECT_EQ(first, second);
  const std::vector<std::uint8_t>& raw = first.at("f.raw");
  // The width is stored low byte first, and the pixels start after a header of 7 bytes.
  const int width = raw[2] | raw[3] << 8;
  EXPECT_EQ(raw[6], 2);  // RGBA4444
  const std::vector<int> quads = numbersIn(textOf(first.at("f.raw.info.xml")), "quads");
  for (int q = 0; q < 3; ++q) {
    // Counted afresh for each quad, so a blank cell cannot hide behind a full neighbour.
    int ink = 0;
    for (int y = quads[q * 4 + 1]; y < quads[q * 4 + 1] + quads[q * 4 + 3]; ++y) {
      for (int x = quads[q * 4]; x < quads[q * 4] + quads[q * 4 + 2]; ++x) {
        // Two bytes a pixel: with a width of 64, pixel (3, 2) starts at 7 + (2 * 64 + 3) * 2 =
        // 269.
        const size_t at = 7 + (static_cast<size_t>(y) * width + x) * 2;
        ink += (raw[at] & 0x0F) != 0;  // the alpha nibble of the little-endian value
      }
    }
    EXPECT_GT(ink, 30) << "quad " << q;
  }
}

// The chain is split at semicolons, and a style such as ":bold" is not part of the family name.
// Both named fonts must be installed where the test runs. A letter that neither draws gets a null
// face.
TEST(BitmapFontFiles, FacesOfTheChainThatAreNotInstalledAreLeftOut) {
  GlyphFaces faces("No Such Face;DejaVu Sans:bold;WenQuanYi Micro Hei", 20);
  EXPECT_EQ(faces.families(), (std::vector<std::string>{"DejaVu Sans", "WenQuanYi Micro Hei"}));
  EXPECT_NE(faces.glyphFor(U'中').face, faces.glyphFor(U'Ж').face);
  EXPECT_EQ(faces.glyphFor(U'\U000E0001').face, nullptr);
}

TEST(BitmapFontFiles, MistakesSayWhere) {
  struct Case {
    const char* manifest;
    const char* message;
  };
  const Case cases[] = {
      {R"(<manifest><font file="f.raw" size="20" height="30"/></manifest>)",
       "needs its characters"},
      {R"(<manifest><font file="f.raw" chars="A" size="20" height="30" colour="#fff"/></manifest>)",
       "unknown attribute colour on <font>"},
      {R"(<manifest><font file="f.raw" chars="A" size="20" height="30" kerning="AV"/></manifest>)",
       "bad kerning pair"},
      {R"(<manifest><font file="f.raw" chars="A" size="20" height="30" textsBelow="U+3000"/></manifest>)",
       "bad value \"U+3000\" for textsBelow"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    manifestOf(c.manifest, &errors);
    ASSERT_FALSE(errors.empty()) << c.message;
    // Messages are matched by a fragment, and the expected one must come first.
    EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
  }
  GeneratedFiles files;
  std::vector<std::string> errors;
  // This manifest reads well; the mistake shows when the letters are drawn, as DejaVu Sans alone
  // has no glyph for 中, which is U+4E2D.
  const ResourceManifest noFace = manifestOf(
      R"(<manifest><font file="f.raw" chars="A中" faces="DejaVu Sans" size="20" height="30"/></manifest>)");
  EXPECT_FALSE(generateFonts(noFace, files, errors));
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("no face of the chain draws U+4E2D"), std::string::npos) << errors[0];
}

}  // namespace
