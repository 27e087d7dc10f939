#pragma once

#include <cstdint>
#include <vector>

#include "tillerkit/support/PlatformImage.h"

// The alpha an alpha picture gives each pixel of the picture it goes with:
// one byte a pixel, row after row from the top, its grey level (the red
// byte, premultiplied by the alpha picture's own alpha). A quarter of the
// memory of the alpha picture's RGBA pixels.
struct AlphaPlane {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> values;  // empty when the picture had no pixels
};

// The plane of a decoded alpha picture.
AlphaPlane alphaPlaneOf(const PlatformImage& alphaImage);
