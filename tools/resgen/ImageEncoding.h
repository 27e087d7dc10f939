#pragma once

#include <cstdint>
#include <vector>

#include "resgen/Picture.h"

namespace resgen {

// Encoded picture files. Each answers an empty vector when the encoder fails.
// Nothing in them depends on the time or the machine: no time chunk, fixed
// compression settings.

// An 8-bit RGBA PNG with the colours un-premultiplied, as PNG stores them.
std::vector<std::uint8_t> encodePng(const Picture& picture);

// An 8-bit grey PNG of the picture's alpha: the alpha picture that goes with a
// JPEG.
std::vector<std::uint8_t> encodeAlphaPng(const Picture& picture);

// A baseline JPEG (quality 90) of the picture over black, that is of its
// premultiplied colours: combining it with its alpha picture over black gives
// the picture back (up to the JPEG's loss).
std::vector<std::uint8_t> encodeJpeg(const Picture& picture);

}  // namespace resgen
