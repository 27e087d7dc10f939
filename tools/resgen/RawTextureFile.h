#pragma once

#include <cstdint>
#include <vector>

#include "resgen/Picture.h"
#include "resgen/ResourceManifest.h"

namespace resgen {

// The bytes of a raw texture file: two unused bytes (zero), the width and the
// height as little-endian 16-bit values, the pixel format in one byte, then
// the pixels in that format row after row. The picture must be at most 65535
// pixels on a side.
std::vector<std::uint8_t> encodeRawTexture(const Picture& picture, PixelFormat format);

}  // namespace resgen
