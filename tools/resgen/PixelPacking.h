#pragma once

#include <cstdint>
#include <vector>

#include "resgen/Picture.h"
#include "resgen/ResourceManifest.h"

namespace resgen {

// The 16-bit pixel values the texture loader uploads, from 8-bit components
// (keeping the top bits of each, as the loader's own conversion does).
std::uint16_t packRGB565(std::uint8_t r, std::uint8_t g, std::uint8_t b);
std::uint16_t packRGBA4444(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
std::uint16_t packRGB5A1(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);

// The picture's pixels in `format`, row after row from the top: 4 bytes
// R, G, B, A; one little-endian 16-bit value; or the alpha byte alone.
std::vector<std::uint8_t> packPixels(const Picture& picture, PixelFormat format);

}  // namespace resgen
