#pragma once

#include <cstdint>
#include <vector>

// A picture of 8-bit red, green, blue and alpha pixels, top row first,
// rows packed without padding.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  RgbaImage() = default;
  // A picture of that size with every byte zero.
  RgbaImage(int width, int height);

  bool empty() const { return width <= 0 || height <= 0; }
  // The four bytes of the pixel at column x, row y (row 0 at the top).
  const std::uint8_t* at(int x, int y) const;
  std::uint8_t* at(int x, int y);
  // Turns the rows upside down (GL reads the bottom row first).
  void flipRows();
};
