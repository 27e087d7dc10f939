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

// The picture with the colour of each clear pixel within `reach` pixels of a
// drawn one taken from the nearest drawn pixel (alpha stays 0). A JPEG
// stores colour in blocks of pixels (16 x 16 with halved colour
// resolution), so the clear gaps between the quads of an atlas would
// otherwise pull the colour of the quads' edge pixels towards black: a
// seam wherever two quads are drawn side by side (a frame put together
// from mirrored quarters).
Picture withClearPixelsFilled(const Picture& picture, int reach = 16);

// A baseline JPEG (quality 90) of the picture over black, that is of its
// premultiplied colours: combining it with its alpha picture over black gives
// the picture back (up to the JPEG's loss).
std::vector<std::uint8_t> encodeJpeg(const Picture& picture);

// The same of an opaque picture given as 8-bit RGB rows.
std::vector<std::uint8_t> encodeRgbJpeg(const std::vector<std::uint8_t>& rgb, int width,
                                        int height);

}  // namespace resgen
