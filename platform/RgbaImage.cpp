/*
 * Stores a picture as one flat byte array and finds pixels by offset.
 */
#include "platform/RgbaImage.h"

#include <algorithm>
#include <cstddef>

RgbaImage::RgbaImage(int w, int h)
    : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {}

// At width 10, column 3 of row 2 starts at byte (2 * 10 + 3) * 4 = 92. Coordinates are not
// checked, so they must lie inside the picture.
const std::uint8_t* RgbaImage::at(int x, int y) const {
  return pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(x)) *
                             4;
}

std::uint8_t* RgbaImage::at(int x, int y) {
  return const_cast<std::uint8_t*>(static_cast<const RgbaImage&>(*this).at(x, y));
}

// Swaps row pairs in place from the outside in; an odd height leaves the middle row alone.
void RgbaImage::flipRows() {
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(at(0, top), at(0, top) + width * 4, at(0, bottom));
  }
}
