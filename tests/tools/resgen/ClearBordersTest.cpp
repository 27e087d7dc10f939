// Atlases whose quads lose their clear borders (cutClearBorders).

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "resgen/ManifestReader.h"
#include "resgen/ResourceGenerator.h"
#include "support/TempDir.h"
#include "tillerkit/support/AlphaPlane.h"
#include "tillerkit/support/ImageDecoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A small dot in a large frame, a bar that fills its frame.
constexpr const char* kArt = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">
  <defs>
    <g id="dot"><circle cx="9" cy="8" r="3" fill="#ff8000" opacity="0.7"/></g>
    <g id="bar"><rect x="0" y="0" width="8" height="4" fill="#00ff00"/></g>
  </defs>
</svg>
)";

// The texture, cut or not: 16 bits a pixel, so that the dither pattern
// (which depends on where a pixel lies) must survive the move; or a JPEG
// with its alpha picture.
std::string textureXml(bool cut, bool jpeg = false) {
  return std::string(R"(<manifest><texture format="RGBA4444" )") +
         (jpeg ? R"(file="t.jpeg" hd="t_hd.jpeg" fileFormat="jpegAlpha" )"
               : R"(file="t.raw" hd="t_hd.raw" )") +
         (cut ? R"(cutClearBorders="true" )" : "") +
         R"(art="art.svg" preCutWidth="20" preCutHeight="16">
           <quad name="dot" art="dot" w="16" h="14" ox="2" oy="1"/>
           <quad name="bar" art="bar" w="8" h="4" ox="0" oy="0"/>
         </texture></manifest>)";
}

struct Quad {
  int x, y, w, h, ox, oy;
};

struct Atlas {
  int width = 0;
  std::vector<Quad> quads;
  std::vector<std::uint16_t> pixels;  // a raw file's, or an alpha picture's alpha

  std::uint16_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  // The pixel (x, y) of quad q's frame, clear outside what the quad holds.
  std::uint16_t inFrame(size_t q, int x, int y) const {
    const Quad& quad = quads[q];
    const int qx = x - quad.ox;
    const int qy = y - quad.oy;
    if (qx < 0 || qy < 0 || qx >= quad.w || qy >= quad.h) return 0;
    return at(quad.x + qx, quad.y + qy);
  }
};

std::vector<int> numbersInTag(const std::string& text, const std::string& tag) {
  const size_t start = text.find("<" + tag + ">") + tag.size() + 2;
  std::vector<int> numbers;
  for (size_t at = start; at < text.find("</" + tag + ">");) {
    size_t used = 0;
    numbers.push_back(std::stoi(text.substr(at), &used));
    at += used + 1;
  }
  return numbers;
}

Atlas atlasOf(const resgen::GeneratedFiles& files, const std::string& name) {
  const Bytes& info = files.at(name + ".info.xml");
  const std::string description(info.begin(), info.end());
  const std::vector<int> rects = numbersInTag(description, "quads");
  const std::vector<int> offsets = numbersInTag(description, "offsets");
  Atlas atlas;
  for (size_t q = 0; q * 4 < rects.size(); ++q) {
    atlas.quads.push_back({rects[q * 4], rects[q * 4 + 1], rects[q * 4 + 2], rects[q * 4 + 3],
                           offsets[q * 2], offsets[q * 2 + 1]});
  }
  if (name.find(".jpeg") != std::string::npos) {
    const AlphaPlane alpha =
        alphaPlaneOf(*decodeImageData(files.at(resgen::alphaPictureName(name))));
    atlas.width = alpha.width;
    atlas.pixels.assign(alpha.values.begin(), alpha.values.end());
    return atlas;
  }
  const Bytes& file = files.at(name);
  atlas.width = file[2] | file[3] << 8;
  for (size_t i = 7; i + 1 < file.size(); i += 2) {
    atlas.pixels.push_back(static_cast<std::uint16_t>(file[i] | file[i + 1] << 8));
  }
  return atlas;
}

// Every pixel of every frame (20 x 16 at the base scale) is the same.
void expectSameFrames(const Atlas& uncut, const Atlas& cut, int scale) {
  for (size_t q = 0; q < uncut.quads.size(); ++q) {
    for (int y = 0; y < 16 * scale; ++y) {
      for (int x = 0; x < 20 * scale; ++x) {
        ASSERT_EQ(cut.inFrame(q, x, y), uncut.inFrame(q, x, y)) << q << ": " << x << "," << y;
      }
    }
  }
}

class ClearBordersTest : public ::testing::Test {
protected:
  void SetUp() override { std::ofstream(dir_.file("art.svg")) << kArt; }

  resgen::GeneratedFiles generate(const std::string& manifestText,
                                  std::vector<std::string>& errors) {
    resgen::ManifestReader reader;
    resgen::ResourceManifest manifest;
    resgen::GeneratedFiles files;
    if (!reader.readText(manifestText, dir_.file("m.xml"), manifest)) {
      errors = reader.errors();
      return files;
    }
    resgen::generateResources(manifest, files, errors);
    return files;
  }

  TempDir dir_;
};

// Every pixel of every frame is the one the uncut atlas holds, at both
// scales; the dot's quad shrinks to its picture and one clear pixel around
// it, the bar's (which fills its frame) stays whole.
TEST_F(ClearBordersTest, CutQuadsShowTheSameFramesFromASmallerPicture) {
  std::vector<std::string> errors;
  const resgen::GeneratedFiles uncutFiles = generate(textureXml(false), errors);
  const resgen::GeneratedFiles cutFiles = generate(textureXml(true), errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  for (const char* name : {"t.raw", "t_hd.raw"}) {
    SCOPED_TRACE(name);
    const Atlas uncut = atlasOf(uncutFiles, name);
    const Atlas cut = atlasOf(cutFiles, name);
    EXPECT_LT(cutFiles.at(name).size(), uncutFiles.at(name).size());
    const int scale = std::string(name) == "t.raw" ? 1 : 2;
    expectSameFrames(uncut, cut, scale);
    const Quad& dot = cut.quads[0];
    EXPECT_LT(dot.w, 16 * scale);
    EXPECT_LT(dot.h, 14 * scale);
    for (int x = 0; x < dot.w; ++x) {
      EXPECT_EQ(cut.at(dot.x + x, dot.y), 0) << "the top row is clear";
      EXPECT_EQ(cut.at(dot.x + x, dot.y + dot.h - 1), 0) << "the bottom row is clear";
    }
    int shownNextToTheTop = 0;
    for (int x = 0; x < dot.w; ++x) shownNextToTheTop += cut.at(dot.x + x, dot.y + 1) != 0;
    EXPECT_GT(shownNextToTheTop, 0) << "one clear row is kept, not more";
    const Quad& bar = cut.quads[1];
    EXPECT_EQ(bar.w, 8 * scale);
    EXPECT_EQ(bar.h, 4 * scale);
  }
}

// A JPEG's quads are cut where they lie: its pictures are the uncut ones,
// byte for byte, and each frame shows the same alpha from a smaller quad (the
// texture the game makes is clear wherever the alpha is 0).
TEST_F(ClearBordersTest, JpegQuadsAreCutWhereTheyLie) {
  std::vector<std::string> errors;
  const resgen::GeneratedFiles uncutFiles = generate(textureXml(false, true), errors);
  const resgen::GeneratedFiles cutFiles = generate(textureXml(true, true), errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  for (const char* name : {"t.jpeg", "t_hd.jpeg"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(cutFiles.at(name), uncutFiles.at(name));
    EXPECT_EQ(cutFiles.at(resgen::alphaPictureName(name)),
              uncutFiles.at(resgen::alphaPictureName(name)));
    const Atlas uncut = atlasOf(uncutFiles, name);
    const Atlas cut = atlasOf(cutFiles, name);
    const int scale = std::string(name) == "t.jpeg" ? 1 : 2;
    expectSameFrames(uncut, cut, scale);
    EXPECT_LT(cut.quads[0].w * cut.quads[0].h, uncut.quads[0].w * uncut.quads[0].h / 2);
  }
}

TEST_F(ClearBordersTest, OnlyRawAtlasesTheLayoutPlacesAndJpegsWithAlphaAreCut) {
  const char* cases[] = {
      R"(<manifest><texture file="t.jpeg" hd="t_hd.raw" fileFormat="jpegAlpha" cutClearBorders="true"
           art="art.svg"><quad name="dot" art="dot" w="16" h="14"/></texture></manifest>)",
      R"(<manifest><texture file="t.png" cutClearBorders="true" art="art.svg">
           <quad name="dot" art="dot" w="16" h="14"/></texture></manifest>)",
      R"(<manifest><texture file="t.raw" hd="t_hd.png" cutClearBorders="true" art="art.svg">
           <quad name="dot" art="dot" w="16" h="14"/></texture></manifest>)",
      R"(<manifest><texture file="t.raw" width="32" cutClearBorders="true" art="art.svg">
           <quad name="dot" art="dot" w="16" h="14"/></texture></manifest>)",
      R"(<manifest><texture file="t.raw" cutClearBorders="true" art="art.svg">
           <quad name="dot" art="dot" x="0" y="0" w="16" h="14"/></texture></manifest>)",
  };
  for (const char* manifest : cases) {
    std::vector<std::string> errors;
    generate(manifest, errors);
    ASSERT_EQ(errors.size(), 1u) << manifest;
    EXPECT_NE(errors.front().find("cuts clear borders only"), std::string::npos) << errors.front();
  }
}

}  // namespace
