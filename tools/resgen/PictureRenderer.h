#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "resgen/Picture.h"
#include "resgen/ResourceManifest.h"

namespace resgen {

// The pixels of a cairo image surface (ARGB32) as a picture, and back; the
// surface is the caller's to destroy.
Picture pictureOfSurface(cairo_surface_t* surface, int width, int height);
cairo_surface_t* surfaceOfPicture(const Picture& picture);

// Draws a laid-out texture: the background colour, then either the quads'
// pictures from the texture's SVG art file (SvgArt.h), or, for a texture that
// has no art yet, the labelled placeholder shapes drawn with cairo (the
// texture's own drawing over the whole picture, then each quad's drawing
// inside its rectangle). Transparent where nothing is drawn; in an opaque
// picture (RGB565 pixels or a plain JPEG file) the gaps between quads repeat
// the quads' border pixels instead, so that filtering never blends a quad
// with the gap. The same texture
// always gives the same pixels: placeholder text uses a fixed face with grey
// anti-aliasing and no hinting, so nothing depends on the desktop's font
// settings. What cannot be drawn is added to `errors`.
Picture renderTexture(const TextureEntry& texture, std::vector<std::string>& errors);

// Why the texture's pictures cannot be made, or "" when they can: a texture
// names its art file and every quad an element of it, or is explicitly marked
// as a placeholder. A missing file, a broken SVG or a missing id is reported
// here, before anything is drawn.
std::string checkPictureSource(const TextureEntry& texture);

}  // namespace resgen
