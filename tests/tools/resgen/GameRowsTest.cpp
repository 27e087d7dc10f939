// Manifests of the game's resource table: resource ids, high-resolution
// variants and string positions.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "resgen/ManifestReader.h"
#include "resgen/ResourceGenerator.h"

namespace {

using resgen::GeneratedFiles;

// What one run gave. `files` stays empty when the manifest could not be read, because generation
// is then skipped, so a test asserts on `errors` before it looks at a file.
struct Generated {
  std::vector<std::string> errors;
  GeneratedFiles files;
};

Generated generate(const std::string& manifest) {
  Generated out;
  resgen::ManifestReader reader;
  resgen::ResourceManifest parsed;
  reader.readText("<manifest>" + manifest + "</manifest>", "m.xml", parsed);
  out.errors = reader.errors();
  if (out.errors.empty()) {
    resgen::generateResources(parsed, out.files, out.errors);
  }
  return out;
}

// A file that was not made throws from `at` and fails the test there, rather than being compared
// as empty text.
std::string text(const GeneratedFiles& files, const std::string& name) {
  const std::vector<std::uint8_t>& bytes = files.at(name);
  return std::string(bytes.begin(), bytes.end());
}

// The RGBA8888 pixel at (x, y) of a raw texture file.
std::uint32_t rawPixel(const std::vector<std::uint8_t>& file, int x, int y) {
  // Bytes 2 and 3 hold the width, low byte first, and the pixels start after 7 header bytes. In a
  // sheet 64 wide, (15, 10) is at 7 + (10 * 64 + 15) * 4 = 2627.
  const int width = file[2] | (file[3] << 8);
  const size_t at = 7 + (static_cast<size_t>(y) * width + x) * 4;
  return file[at] << 24 | file[at + 1] << 16 | file[at + 2] << 8 | file[at + 3];
}

TEST(GameRows, AHighResolutionVariantIsTheSameDrawingAtTwiceTheScale) {
  const Generated out = generate(
      R"(<texture placeholder="true" id="5" hdId="24" file="b.raw" hd="b_hd.raw" preCutWidth="40" preCutHeight="30">
           <quad name="up" w="30" h="20" ox="3" oy="4" shape="rect" color="#ff0000" label=""/>
           <quad name="down" w="10" h="20" ox="1" oy="2" shape="rect" color="#00ff00" label=""/>
         </texture>)");
  ASSERT_TRUE(out.errors.empty()) << out.errors.front();
  // Every length doubles: "up" goes from 30x20 to 60x40, its offset from 3,4 to 6,8, and the uncut
  // frame from 40x30 to 80x60. "down" starts at 64, so the gap between the quads is doubled along
  // with them.
  EXPECT_EQ(text(out.files, "b_hd.raw.info.xml"),
            "<info format=\"0\" fileFormat=\"4\" filter=\"1\" scale=\"2\"><quads>0,0,60,40,64,0,20,40"
            "</quads><offsets>6,8,2,4</offsets><preCutWidth>80</preCutWidth>"
            "<preCutHeight>60</preCutHeight></info>\n");
  const std::vector<std::uint8_t>& standard = out.files.at("b.raw");
  const std::vector<std::uint8_t>& hd = out.files.at("b_hd.raw");
  // One point inside each quad: "up" covers x 0 to 29 of the standard sheet and "down" starts at
  // 32, half of 64. A layout that packed the two scales differently would put another colour or a
  // gap under one of them.
  for (const auto& [x, y] : {std::pair{15, 10}, std::pair{37, 10}}) {
    EXPECT_EQ(rawPixel(hd, 2 * x, 2 * y), rawPixel(standard, x, y)) << x << "," << y;
  }
}

TEST(GameRows, AJpegKeepsItsAlphaPictureAtBothScalesAndOnePictureCanServeTwoRows) {
  const Generated out = generate(
      R"(<texture placeholder="true" id="176" hdId="203" file="h.jpeg" hd="h_hd.jpeg" fileFormat="jpegAlpha"
                  width="8" height="8"/>
         <texture placeholder="true" id="119" hdId="140" file="m.jpeg" hd="m_hd.raw" width="8" height="8"/>
         <texture placeholder="true" id="237,271" file="p.png" hd="p.png" width="8" height="8"/>)");
  ASSERT_TRUE(out.errors.empty()) << out.errors.front();
  EXPECT_TRUE(out.files.count("h_hd_alpha.png"));
  // The file format belongs to each scale's own file: this row is a JPEG at the standard scale and
  // raw at the high one.
  EXPECT_NE(text(out.files, "m_hd.raw.info.xml").find("fileFormat=\"4\""), std::string::npos);
  EXPECT_EQ(out.files.count("p.png"), 1u);
  // The first row makes 6 files (picture, alpha and description at two scales), the second 4
  // (picture and description at two scales), the third 2, since its two ids and both scales share
  // p.png.
  EXPECT_EQ(out.files.size(), 12u) << "p.png is written once";
}

TEST(GameRows, EveryResourceIdIsGivenOnce) {
  const Generated out = generate(R"(<texture placeholder="true" id="1" hdId="4" file="a.raw" width="2" height="2"/>
                                    <sound id="4" file="s.caf"/>
                                    <texture placeholder="true" id="x" file="c.raw" width="2" height="2"/>)");
  EXPECT_EQ(out.errors, (std::vector<std::string>{"m.xml:2: resource id 4 is given twice",
                                                  "m.xml:3: bad resource id \"x\""}));
}

TEST(GameRows, StringsLandAtTheirIndexWithEmptyStringsBetween) {
  const Generated ok = generate(R"(<strings id="53" file="s.xml" locales="en">
      <string index="1" name="ONE"><en>One</en></string>
      <string name="TWO"><en>Two</en></string>
      <string index="4" name="FOUR"><en>Four</en></string></strings>)");
  ASSERT_TRUE(ok.errors.empty()) << ok.errors.front();
  // ONE at index 1 leaves an empty string at 0, TWO has no index and takes the next one, 2, and
  // FOUR at 4 leaves an empty string at 3.
  EXPECT_EQ(text(ok.files, "s.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<strings locales=\"en\">\n"
            "  <string name=\"\"></string>\n  <string name=\"ONE\"><en>One</en></string>\n"
            "  <string name=\"TWO\"><en>Two</en></string>\n  <string name=\"\"></string>\n"
            "  <string name=\"FOUR\"><en>Four</en></string>\n</strings>\n");
  // An index may skip ahead but not return: after A at 3 the next free place is 4, so B at 3 is a
  // mistake.
  const Generated backwards = generate(R"(<strings file="s.xml" locales="en">
      <string index="3" name="A"/><string index="3" name="B"/></strings>)");
  EXPECT_EQ(backwards.errors.size(), 1u);
}

}  // namespace
