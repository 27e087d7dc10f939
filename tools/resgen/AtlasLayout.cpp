/*
 * Lays out one texture entry in place: unplaced quads get their positions, a missing width or
 * height is derived from them, and the result is tested against the size and format rules. The
 * order of the steps matters, because the check for cutting borders must see the sizes as the
 * manifest gave them, before they are filled in, and the bounds check needs them filled in. Faults
 * are gathered instead of stopping at the first, so one run can report several.
 */
#include "resgen/AtlasLayout.h"

#include <algorithm>

#include "resgen/HighResolution.h"
#include "resgen/ManifestValues.h"

namespace resgen {

namespace {

// Textures larger than this are halved by the texture loader; the generator
// never makes one.
constexpr int kLargestSide = 4096;

// Adds messages to a list shared with the caller, so ok() compares the list's length with what it
// was at construction; messages of earlier textures do not count against this one.
class LayoutCheck {
public:
  LayoutCheck(const TextureEntry& texture, std::vector<std::string>& errors)
      : texture_(texture), errors_(errors), errorsBefore_(errors.size()) {}

  void fail(int line, const std::string& message) {
    errors_.push_back(texture_.source + ":" + std::to_string(line) + ": " + texture_.file + ": " +
                      message);
  }
  void fail(const std::string& message) { fail(texture_.line, message); }
  bool ok() const { return errors_.size() == errorsBefore_; }

private:
  const TextureEntry& texture_;
  std::vector<std::string>& errors_;
  size_t errorsBefore_;
};

// The quads in the order the rows take them: the manifest's, or the
// tallest first (of equal heights, the manifest's).
std::vector<QuadEntry*> rowOrder(TextureEntry& texture) {
  std::vector<QuadEntry*> order;
  for (QuadEntry& quad : texture.quads) order.push_back(&quad);
  if (texture.tallestFirst) {
    std::stable_sort(order.begin(), order.end(),
                     [](const QuadEntry* a, const QuadEntry* b) { return a->height > b->height; });
  }
  return order;
}

// Moves a pen along the rows. With a limit of 100, padding 2 and quads of 60x20, 30x10 and 40x10,
// the first two land at (0,0) and (62,0); the third would run from 94 to 134, so it goes to
// (0,22), below the tallest quad of the first row.
void placeInRows(TextureEntry& texture, LayoutCheck& check) {
  const int limit = texture.width > 0 ? texture.width : texture.maxRowWidth;
  int x = 0;
  int y = 0;
  int rowHeight = 0;
  for (QuadEntry* placing : rowOrder(texture)) {
    QuadEntry& quad = *placing;
    if (quad.width > limit) {
      check.fail(quad.line, "quad " + quad.name + " is wider than the row limit " +
                                std::to_string(limit));
    }
    // A row's first quad is never wrapped, so one wider than the limit leaves no empty row above
    // it. Such a quad has been reported already and is placed all the same.
    if (x > 0 && x + quad.width > limit) {
      x = 0;
      y += rowHeight + texture.padding;
      rowHeight = 0;
    }
    quad.x = x;
    quad.y = y;
    x += quad.width + texture.padding;
    rowHeight = std::max(rowHeight, quad.height);
  }
}

// The caller looks at the first quad alone to decide whether to place them all, so a mixture would
// lose given positions or leave quads unplaced. One message per texture is enough.
void checkQuadsArePlacedAlike(const TextureEntry& texture, LayoutCheck& check) {
  for (const QuadEntry& quad : texture.quads) {
    if (quad.placed != texture.quads.front().placed) {
      check.fail(quad.line, "either every quad of a texture gives x and y or none does");
      return;
    }
  }
}

// Takes the furthest right and bottom edges, without the padding after the last quad. A size that
// was given stays as it is, and checkBounds then reports the quads that stick out.
void fitSizeToQuads(TextureEntry& texture) {
  int right = 0;
  int bottom = 0;
  for (const QuadEntry& quad : texture.quads) {
    right = std::max(right, quad.x + quad.width);
    bottom = std::max(bottom, quad.y + quad.height);
  }
  if (texture.width <= 0) {
    texture.width = right;
  }
  if (texture.height <= 0) {
    texture.height = bottom;
  }
}

// Quads may touch the edges: x 90 with w 10 fits a width of 100. A quad without a positive size
// skips the fit test, so it gets a single message.
void checkBounds(const TextureEntry& texture, LayoutCheck& check) {
  if (texture.width <= 0 || texture.height <= 0) {
    check.fail("needs a width and a height, or quads to size it");
  }
  if (texture.width > kLargestSide || texture.height > kLargestSide) {
    check.fail("is larger than " + std::to_string(kLargestSide) + " pixels on a side");
  }
  for (const QuadEntry& quad : texture.quads) {
    if (quad.width <= 0 || quad.height <= 0) {
      check.fail(quad.line, "quad " + quad.name + " needs a positive w and h");
    } else if (quad.x < 0 || quad.y < 0 || quad.x + quad.width > texture.width ||
               quad.y + quad.height > texture.height) {
      check.fail(quad.line, "quad " + quad.name + " does not fit inside the picture");
    }
  }
}

// The quads' kept parts are moved into a layout made for them in raw files
// (which hold the pixels as packed), and cut where they lie in JPEGs with an
// alpha picture (which tells the clear pixels); a texture and its
// high-resolution copy are cut alike.
void checkCuttable(const TextureEntry& texture, LayoutCheck& check) {
  // A texture without a high-resolution copy passes on its own format alone.
  const auto bothAre = [&](FileFormat format) {
    return texture.fileFormat == format &&
           (!hasHighResolutionCopy(texture) || highResolutionCopy(texture).fileFormat == format);
  };
  const bool placed = std::any_of(texture.quads.begin(), texture.quads.end(),
                                  [](const QuadEntry& quad) { return quad.placed; });
  const bool moved =
      bothAre(FileFormat::Raw) && !placed && texture.width == 0 && texture.height == 0;
  if (!moved && !bothAre(FileFormat::JpegWithAlpha)) {
    check.fail(
        "cuts clear borders only in raw files whose layout places the quads and sizes it, and "
        "in JPEGs with an alpha picture");
  }
}

void checkDescription(const TextureEntry& texture, LayoutCheck& check) {
  if (texture.quadsApart &&
      (texture.fileFormat != FileFormat::Raw || texture.quads.empty() ||
       (!texture.hdFile.empty() && fileFormatOfName(texture.hdFile) != FileFormat::Raw))) {
    check.fail("uploads its quads apart only from raw files with quads");
  }
  if (texture.preCutWidth.has_value() != texture.preCutHeight.has_value()) {
    check.fail("gives both preCutWidth and preCutHeight or neither");
  }
  if (texture.fileFormat == FileFormat::JpegWithAlpha &&
      texture.file.find(".jpeg") == std::string::npos) {
    // The loader finds the alpha picture by replacing ".jpeg" in the name.
    check.fail("a JPEG with an alpha picture needs \".jpeg\" in its file name");
  }
}

}  // namespace

bool layOutTexture(TextureEntry& texture, std::vector<std::string>& errors) {
  LayoutCheck check(texture, errors);
  if (texture.cutsClearBorders) {
    checkCuttable(texture, check);
  }
  if (!texture.quads.empty()) {
    checkQuadsArePlacedAlike(texture, check);
    if (!texture.quads.front().placed) {
      placeInRows(texture, check);
    }
    fitSizeToQuads(texture);
  }
  checkBounds(texture, check);
  checkDescription(texture, check);
  return check.ok();
}

}  // namespace resgen
