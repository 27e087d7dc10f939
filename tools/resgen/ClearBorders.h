#pragma once

#include <cstdint>
#include <vector>

#include "resgen/Picture.h"
#include "resgen/ResourceManifest.h"

namespace resgen {

// The clear borders of an atlas's quads cut away (a texture with
// cutClearBorders): the frames of an animation are drawn in boxes large
// enough for every frame, and what the box holds beyond a frame's picture is
// clear pixels that take memory and draw nothing.
//
// The texture is drawn and packed in its pixel format as laid out, so every
// kept pixel is the one the whole drawing gives (the 16-bit formats dither
// by a pattern that depends on where a pixel lies). Each quad then keeps the
// smallest rectangle that holds its pixels that are not zero, and one clear
// pixel more on every side: linear filtering reaches one pixel beyond a
// quad's pictures, and the cut quads are laid out a clear pixel apart, so
// a quad drawn at any position or scale blends the same pixels as before.
// Its offset grows by what is cut at its left and top, so it is drawn where
// it was. A quad with no pixel that is not zero is kept whole.
//
// A JPEG cannot keep its pixels when they move (it stores them in blocks,
// each lossy), so the quads of a JPEG with an alpha picture are cut where
// they lie and the pictures stay as drawn: the picture is no smaller, but a
// frame draws only its picture's rectangle and the clear pixel around it. A
// pixel whose alpha is 0 is clear in the texture the game makes of the two.

// The laid-out texture `uncut`, whose packed pixels are `packed`, with each
// quad cut to what it keeps and not placed: the layout places them again.
TextureEntry withoutClearBorders(const TextureEntry& uncut,
                                 const std::vector<std::uint8_t>& packed);

// The laid-out texture `uncut`, drawn as `picture`, with each quad cut where
// it lies to the pixels whose alpha is not 0.
TextureEntry withClearBordersCutInPlace(const TextureEntry& uncut, const Picture& picture);

// The packed pixels of the laid-out `cut` texture: each quad's kept part of
// `packed` (the pixels of `uncut`, its layout before the cut), the rest zero.
std::vector<std::uint8_t> moveKeptPixels(const std::vector<std::uint8_t>& packed,
                                         const TextureEntry& uncut, const TextureEntry& cut);

}  // namespace resgen
