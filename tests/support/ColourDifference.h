#pragma once

#include <algorithm>
#include <cstdlib>

#include "platform/RgbaImage.h"

// The largest difference between two pictures of one size in any pixel's
// red, green or blue.
inline int largestColourDifference(const RgbaImage& a, const RgbaImage& b) {
  int largest = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      for (int c = 0; c < 3; ++c) {
        largest = std::max(largest, std::abs(a.at(x, y)[c] - b.at(x, y)[c]));
      }
    }
  }
  return largest;
}
