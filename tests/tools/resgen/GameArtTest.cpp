// The game's own art, as its manifests describe it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "resgen/AtlasLayout.h"
#include "resgen/ManifestReader.h"
#include "resgen/PictureRenderer.h"

namespace {

namespace fs = std::filesystem;

resgen::ResourceManifest gameManifest() {
  resgen::ManifestReader reader;
  resgen::ResourceManifest manifest;
  for (const auto& entry : fs::directory_iterator(RESGEN_GAME_MANIFESTS)) {
    if (entry.path().extension() == ".xml") {
      reader.read(entry.path().string(), manifest);
    }
  }
  EXPECT_TRUE(reader.errors().empty()) << reader.errors().front();
  return manifest;
}

int alphaAt(const resgen::Picture& picture, int x, int y) {
  return picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4 + 3];
}

// The most opaque pixel on one edge of a quad (the outermost row or column).
int edgeAlpha(const resgen::Picture& picture, const resgen::QuadEntry& quad, char side) {
  int most = 0;
  const bool across = side == 't' || side == 'b';
  const int length = across ? quad.width : quad.height;
  for (int i = 0; i < length; ++i) {
    const int x = across ? quad.x + i : (side == 'l' ? quad.x : quad.x + quad.width - 1);
    const int y = across ? (side == 't' ? quad.y : quad.y + quad.height - 1) : quad.y + i;
    most = std::max(most, alphaAt(picture, x, y));
  }
  return most;
}

// The textures whose frames are trimmed to what each one shows by a tool
// (tools/art) or by hand from a computed box.
bool trimmedByItsDrawing(const std::string& file) {
  return file.rfind("char_animations", 0) == 0 || file.rfind("char_support_", 0) == 0;
}

// A trimmed frame (a quad of an uncut frame) holds the whole drawing of its
// frame: wherever it stops short of the frame's border, its outermost pixels
// are clear, so nothing of the picture was cut off by the trim.
TEST(GameArt, TrimmedFramesKeepTheirWholeDrawing) {
  constexpr int kClear = 8;  // of 255: a soft glow's last whisper may reach the edge
  resgen::ResourceManifest manifest = gameManifest();
  int checked = 0;
  for (resgen::TextureEntry& texture : manifest.textures) {
    if (texture.art.empty() || !texture.preCutWidth || !trimmedByItsDrawing(texture.file)) {
      continue;
    }
    std::vector<std::string> errors;
    ASSERT_TRUE(resgen::layOutTexture(texture, errors)) << errors.front();
    const resgen::Picture picture = resgen::renderTexture(texture, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    for (const resgen::QuadEntry& quad : texture.quads) {
      const struct {
        char side;
        bool inside;
      } sides[] = {{'l', quad.offsetX > 0},
                   {'t', quad.offsetY > 0},
                   {'r', quad.offsetX + quad.width < *texture.preCutWidth},
                   {'b', quad.offsetY + quad.height < *texture.preCutHeight}};
      for (const auto& [side, inside] : sides) {
        if (inside) {
          EXPECT_LE(edgeAlpha(picture, quad, side), kClear)
              << texture.file << ", quad " << quad.name << ": its drawing is cut at side " << side;
        }
      }
      ++checked;
    }
  }
  EXPECT_GE(checked, 180 + 42) << "the creature's frames and its magic form's";
}

}  // namespace
