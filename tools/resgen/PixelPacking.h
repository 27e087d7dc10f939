#pragma once

#include <cstdint>
#include <vector>

#include "resgen/Picture.h"
#include "resgen/ResourceManifest.h"

namespace resgen {

// The picture's pixels in `format`, row after row from the top, packed by the
// framework's own conversion (the one its texture loader uses): 4 bytes
// R, G, B, A; one little-endian 16-bit value, dithered; or the alpha byte
// alone.
std::vector<std::uint8_t> packPixels(const Picture& picture, PixelFormat format);

}  // namespace resgen
