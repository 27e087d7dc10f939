#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/RgbaImage.h"

// Pictures stored in 16 bits are dithered: one of their pixels is its colour
// give or take a level, a block of 4 x 4 (the dither's pattern) is its
// colour. The mean of the 4 x 4 pixels round (x, y), kept inside the image,
// as four bytes (R, G, B, A) that read like one pixel.
inline std::array<std::uint8_t, 4> meanColour(const RgbaImage& image, int x, int y) {
  const int left = std::clamp(x - 2, 0, std::max(0, image.width - 4));
  const int top = std::clamp(y - 2, 0, std::max(0, image.height - 4));
  int sum[4] = {0, 0, 0, 0};
  int count = 0;
  for (int py = top; py < std::min(top + 4, image.height); ++py) {
    for (int px = left; px < std::min(left + 4, image.width); ++px) {
      const std::uint8_t* p = image.at(px, py);
      for (int c = 0; c < 4; ++c) sum[c] += p[c];
      ++count;
    }
  }
  std::array<std::uint8_t, 4> mean{};
  for (int c = 0; c < 4 && count > 0; ++c) {
    mean[c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
  }
  return mean;
}
