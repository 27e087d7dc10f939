// Textures whose quads are pictures of an SVG art file.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "resgen/AtlasLayout.h"
#include "resgen/ManifestReader.h"
#include "resgen/PictureRenderer.h"
#include "resgen/ResourceGenerator.h"
#include "support/TempDir.h"

namespace {

using resgen::GeneratedFiles;

// A shared stylesheet gives the dot its colour, as the game's palette does;
// the preview, for people opening the file, stays out of the textures.
constexpr const char* kPalette = ".red { fill: #ff0000; }\n";
constexpr const char* kArt = R"(<?xml version="1.0"?>
<?xml-stylesheet type="text/css" href="palette.css"?>
<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">
  <defs>
    <g id="dot"><circle cx="5" cy="5" r="4" class="red"/></g>
    <g id="bar"><rect x="0" y="0" width="8" height="4" fill="#00ff00"/></g>
  </defs>
  <g id="preview"><rect width="20" height="10" fill="#0000ff"/></g>
</svg>
)";

// Quad 0 the whole dot, quad 1 the bar, quad 2 the right half of the dot's
// frame (a trimmed quad at its offset in the uncut frame).
constexpr const char* kTexture =
    R"(<texture file="t.raw" hd="t_hd.raw" art="art.svg" preCutWidth="10" preCutHeight="10">
         <quad name="dot" art="dot" w="10" h="10" ox="0" oy="0"/>
         <quad name="bar" art="bar" w="8" h="4" ox="0" oy="0"/>
         <quad name="half" art="dot" w="5" h="10" ox="5" oy="0"/>
       </texture>)";

class SvgArtTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::ofstream(dir_.file("palette.css")) << kPalette;
    std::ofstream(dir_.file("art.svg")) << kArt;
  }

  // The manifest is read as if it lay beside the art file.
  GeneratedFiles generate(const std::string& textures, std::vector<std::string>& errors) {
    resgen::ManifestReader reader;
    resgen::ResourceManifest manifest;
    GeneratedFiles files;
    if (!reader.readText("<manifest>" + textures + "</manifest>", dir_.file("m.xml"), manifest)) {
      errors = reader.errors();
      return files;
    }
    resgen::generateResources(manifest, files, errors);
    return files;
  }

  TempDir dir_;
};

struct Pixel {
  int x;
  int y;
  std::uint32_t rgba;
};

// The RGBA8888 pixel at (x, y) of a raw texture file.
std::uint32_t rawPixel(const std::vector<std::uint8_t>& file, int x, int y) {
  const int width = file[2] | (file[3] << 8);
  const size_t at = 7 + (static_cast<size_t>(y) * width + x) * 4;
  return file[at] << 24 | file[at + 1] << 16 | file[at + 2] << 8 | file[at + 3];
}

TEST_F(SvgArtTest, QuadsShowTheirPicturesAtBothScales) {
  std::vector<std::string> errors;
  const GeneratedFiles files = generate(kTexture, errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  // Laid out in one row with 2 pixels between quads: dot at x 0, bar at 12,
  // half at 22.
  constexpr std::uint32_t red = 0xff0000ff;
  constexpr std::uint32_t green = 0x00ff00ff;
  constexpr std::uint32_t clear = 0;
  const Pixel standard[] = {
      {5, 5, red},   {1, 1, clear}, {5, 9, clear},   // the dot, not its corners
      {13, 1, green}, {19, 3, green}, {11, 1, clear},  // the bar fills its quad
      {23, 5, red},  {26, 5, clear},                   // the dot's right half
  };
  for (const Pixel& p : standard) {
    EXPECT_EQ(rawPixel(files.at("t.raw"), p.x, p.y), p.rgba) << p.x << "," << p.y;
    EXPECT_EQ(rawPixel(files.at("t_hd.raw"), 2 * p.x, 2 * p.y), p.rgba)
        << "hd " << 2 * p.x << "," << 2 * p.y;
  }
  // The high-resolution dot is drawn from the vectors: its edge is as soft as
  // at scale 1, one pixel wide, not two.
  int partlyCovered = 0;
  for (int x = 0; x < 20; ++x) {
    const std::uint32_t alpha = rawPixel(files.at("t_hd.raw"), x, 10) & 0xff;
    partlyCovered += alpha > 0 && alpha < 255 ? 1 : 0;
  }
  EXPECT_LE(partlyCovered, 2);
}

// The art's root keeps its other attributes but gives up its own size, view
// box and aspect rule, however they are quoted and spaced, to the texture's.
TEST_F(SvgArtTest, TheRootsOwnSizeGivesWayToTheTexture) {
  const std::string art = kArt;
  const std::string root = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">)";
  const std::string roots[] = {
      R"(<svg xmlns="http://www.w3.org/2000/svg" width='20' height='10'>)",
      "<svg\n  xmlns=\"http://www.w3.org/2000/svg\"\n  width = \"40\"\theight=\n'20'\n"
      "  viewBox=\"0 0 20 10\" preserveAspectRatio=\"xMidYMid slice\"\n>",
      R"(<svg viewBox='5 5 10 10' xmlns="http://www.w3.org/2000/svg" data-width="2">)",
  };
  for (const std::string& variant : roots) {
    SCOPED_TRACE(variant);
    std::ofstream(dir_.file("art.svg"))
        << art.substr(0, art.find(root)) + variant + art.substr(art.find(root) + root.size());
    std::vector<std::string> errors;
    const GeneratedFiles files = generate(kTexture, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(rawPixel(files.at("t.raw"), 5, 5), 0xff0000ffu);
    EXPECT_EQ(rawPixel(files.at("t.raw"), 1, 1), 0u);
    EXPECT_EQ(rawPixel(files.at("t.raw"), 19, 3), 0x00ff00ffu);
  }
}

TEST_F(SvgArtTest, TheSameArtGivesTheSameBytes) {
  std::vector<std::string> errors;
  const GeneratedFiles first = generate(kTexture, errors);
  const GeneratedFiles second = generate(kTexture, errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  EXPECT_TRUE(first == second);
}

// A background drawn with linear filtering at a fractional position samples a
// little past its quad: in an opaque picture the gap between quads repeats the
// quad's border instead of staying black.
TEST_F(SvgArtTest, AnOpaquePictureRepeatsQuadBordersIntoTheGaps) {
  resgen::ManifestReader reader;
  resgen::ResourceManifest manifest;
  constexpr const char* kOpaque =
      R"(<manifest><texture file="b.jpeg" format="RGB565" art="art.svg" padding="4">
           <quad name="bar" art="bar" w="8" h="4"/>
           <quad name="dot" art="dot" w="10" h="10"/></texture></manifest>)";
  ASSERT_TRUE(reader.readText(kOpaque, dir_.file("m.xml"), manifest));
  resgen::TextureEntry& texture = manifest.textures.front();
  std::vector<std::string> errors;
  ASSERT_TRUE(resgen::layOutTexture(texture, errors));
  const resgen::Picture picture = resgen::renderTexture(texture, errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  auto rgba = [&](int x, int y) {
    const std::uint8_t* p = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
    return static_cast<std::uint32_t>(p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3]);
  };
  // The bar at x 0-7, the dot at x 12-21 (a gap of 4), both from y 0.
  EXPECT_EQ(rgba(8, 1), 0x00ff00ffu) << "the bar's right border, repeated";
  EXPECT_EQ(rgba(9, 2), 0x00ff00ffu);
  EXPECT_EQ(rgba(3, 5), 0x00ff00ffu) << "below the bar";
  EXPECT_EQ(rgba(10, 1), 0u) << "half the gap is the bar's, half the dot's";
  EXPECT_EQ(rgba(3, 6), 0u) << "beyond the reach of the bar";
}

struct BadArt {
  const char* texture;
  const char* message;
};

TEST_F(SvgArtTest, MissingOrBrokenArtIsReported) {
  std::ofstream(dir_.file("broken.svg")) << "<svg xmlns=\"http://www.w3.org/2000/svg\"><g></svg>";
  const BadArt cases[] = {
      {R"(<texture file="a.raw" art="art.svg"><quad name="q" art="nothing" w="4" h="4"/></texture>)",
       "art.svg has no element with the id \"nothing\""},
      {R"(<texture file="a.raw" art="art.svg"><quad name="q" w="4" h="4"/></texture>)",
       "quad q has no art id"},
      {R"(<texture file="a.raw" art="gone.svg"><quad name="q" art="dot" w="4" h="4"/></texture>)",
       "gone.svg: no such art file"},
      {R"(<texture file="a.raw" art="broken.svg"><quad name="q" art="dot" w="4" h="4"/></texture>)",
       "broken.svg: "},
      {R"(<texture file="a.raw"><quad name="q" w="4" h="4"/></texture>)", "a.raw: has no art"},
  };
  for (const BadArt& c : cases) {
    std::vector<std::string> errors;
    const GeneratedFiles files = generate(c.texture, errors);
    ASSERT_EQ(errors.size(), 1u) << c.message;
    EXPECT_NE(errors.front().find(c.message), std::string::npos) << errors.front();
    EXPECT_EQ(files.count("a.raw"), 0u) << c.message;
  }
}

}  // namespace
