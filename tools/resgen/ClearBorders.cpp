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

// The columns and rows of the quad that hold a pixel that `shows(x, y)`, in
// the texture's coordinates.
template <typename Shows>
std::pair<Span, Span> keptSpans(const QuadEntry& quad, Shows shows) {
  Span columns{quad.width, -1};
  Span rows{quad.height, -1};
  for (int y = 0; y < quad.height; ++y) {
    for (int x = 0; x < quad.width; ++x) {
      if (!shows(quad.x + x, quad.y + y)) continue;
      columns.first = std::min(columns.first, x);
      columns.last = std::max(columns.last, x);
      rows.first = std::min(rows.first, y);
      rows.last = y;
    }
  }
  return {columns, rows};
}

// Cuts a quad along one axis to `kept` and a clear pixel each side, where it
// lies; its offset moves by what is cut before.
void cutAxis(int& position, int& size, int& offset, const Span& kept) {
  const int before = std::max(0, kept.first - 1);
  const int after = std::max(0, size - kept.last - 2);
  position += before;
  size -= before + after;
  offset += before;
}

// The texture with each quad cut in place to the pixels that `shows` and a
// clear pixel around them; a quad that shows none is kept whole.
template <typename Shows>
TextureEntry cutInPlace(const TextureEntry& uncut, Shows shows) {
  TextureEntry cut = uncut;
  for (QuadEntry& quad : cut.quads) {
    const auto [columns, rows] = keptSpans(quad, shows);
    if (columns.last >= columns.first) {
      cutAxis(quad.x, quad.width, quad.offsetX, columns);
      cutAxis(quad.y, quad.height, quad.offsetY, rows);
      quad.hasOffset = true;
    }
  }
  return cut;
}

}  // namespace

TextureEntry withoutClearBorders(const TextureEntry& uncut,
                                 const std::vector<std::uint8_t>& packed) {
  const size_t bytes = static_cast<size_t>(bytesPerPixel(uncut));
  TextureEntry cut = cutInPlace(uncut, [&](int x, int y) {
    const std::uint8_t* pixel = packed.data() + (static_cast<size_t>(y) * uncut.width + x) * bytes;
    return !isZero(pixel, static_cast<int>(bytes));
  });
  cut.width = 0;
  cut.height = 0;
  cut.padding = kGap;
  for (QuadEntry& quad : cut.quads) quad.placed = false;
  return cut;
}

TextureEntry withClearBordersCutInPlace(const TextureEntry& uncut, const Picture& picture) {
  return cutInPlace(uncut, [&](int x, int y) {
    return picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4 + 3] != 0;
  });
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
