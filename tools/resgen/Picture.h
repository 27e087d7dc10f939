#pragma once

#include <cstdint>
#include <vector>

namespace resgen {

// A drawn picture: rows from the top, 4 bytes a pixel in the order R, G, B, A,
// the colour premultiplied by alpha (as the game's textures are drawn).
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

}  // namespace resgen
