#include "resgen/ClearBorders.h"

#include <algorithm>
#include <cstring>

#include "tillerkit/support/Texture2D.h"

namespace resgen {

namespace {

// The gap between the cut quads: one clear pixel, which a quad whose picture
// reaches its box's edge (and so keeps no clear pixel there) blends with.
constexpr int kGap = 1;

struct Span {
  int first = 0;
  int last = -1;  // below first: nothing
};

int bytesPerPixel(const TextureEntry& texture) {
  return Texture2D::bytesPerPixel(static_cast<int>(texture.format));
}

bool isZero(const std::uint8_t* pixel, int bytes) {
  return std::all_of(pixel, pixel + bytes, [](std::uint8_t b) { return b == 0; });
}

// The columns and rows of the quad that hold a pixel that is not zero.
std::pair<Span, Span> keptSpans(const std::vector<std::uint8_t>& packed,
                                const TextureEntry& texture, const QuadEntry& quad) {
  const int bytes = bytesPerPixel(texture);
  Span columns{quad.width, -1};
  Span rows{quad.height, -1};
  for (int y = 0; y < quad.height; ++y) {
    const std::uint8_t* row =
        packed.data() + (static_cast<size_t>(quad.y + y) * texture.width + quad.x) * bytes;
    for (int x = 0; x < quad.width; ++x) {
      if (isZero(row + static_cast<size_t>(x) * bytes, bytes)) continue;
      columns.first = std::min(columns.first, x);
      columns.last = std::max(columns.last, x);
      rows.first = std::min(rows.first, y);
      rows.last = y;
    }
  }
  return {columns, rows};
}

// Cuts a quad's size along one axis to `kept` and a clear pixel each side;
// its offset moves by what is cut before.
void cutAxis(int& size, int& offset, const Span& kept) {
  const int before = std::max(0, kept.first - 1);
  const int after = std::max(0, size - kept.last - 2);
  size -= before + after;
  offset += before;
}

}  // namespace

TextureEntry withoutClearBorders(const TextureEntry& uncut,
                                 const std::vector<std::uint8_t>& packed) {
  TextureEntry cut = uncut;
  cut.width = 0;
  cut.height = 0;
  cut.padding = kGap;
  for (QuadEntry& quad : cut.quads) {
    const auto [columns, rows] = keptSpans(packed, uncut, quad);
    if (columns.last >= columns.first) {
      cutAxis(quad.width, quad.offsetX, columns);
      cutAxis(quad.height, quad.offsetY, rows);
      quad.hasOffset = true;
    }
    quad.placed = false;
  }
  return cut;
}

std::vector<std::uint8_t> moveKeptPixels(const std::vector<std::uint8_t>& packed,
                                         const TextureEntry& uncut, const TextureEntry& cut) {
  const size_t bytes = static_cast<size_t>(bytesPerPixel(cut));
  std::vector<std::uint8_t> moved(static_cast<size_t>(cut.width) * cut.height * bytes);
  for (size_t i = 0; i < cut.quads.size(); ++i) {
    const QuadEntry& from = uncut.quads[i];
    const QuadEntry& to = cut.quads[i];
    // The cut moved the quad's offset by what it took from its left and top.
    const int fromX = from.x + to.offsetX - from.offsetX;
    const int fromY = from.y + to.offsetY - from.offsetY;
    for (int y = 0; y < to.height; ++y) {
      std::memcpy(moved.data() + (static_cast<size_t>(to.y + y) * cut.width + to.x) * bytes,
                  packed.data() + (static_cast<size_t>(fromY + y) * uncut.width + fromX) * bytes,
                  static_cast<size_t>(to.width) * bytes);
    }
  }
  return moved;
}

}  // namespace resgen
