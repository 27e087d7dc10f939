#pragma once

#include <cairo.h>

#include <string>

#include "resgen/ResourceManifest.h"

using RsvgHandle = struct _RsvgHandle;

namespace resgen {

// An art file: an SVG picture (content/art) whose elements with ids are the
// pictures of a texture's quads, rendered with librsvg.
//
// A quad's picture is the element named by the quad's `art` id, drawn in its
// own coordinates, where one unit is one pixel of the base scale and (0, 0)
// is the top-left corner of the quad's frame (the uncut picture of an atlas
// whose quads are trimmed). The quad holds the part of it given by its art
// box, scaled to the quad's size, so the high-resolution copy renders the same
// vectors at twice the size instead of enlarging pixels.
//
// The art file is an ordinary SVG that a vector editor opens: its pictures
// usually live in <defs>, and its body shows them side by side inside the
// element with the id "preview", which the generator hides. It may refer to
// other files of its folder: the shared stylesheet through
// <?xml-stylesheet?> (the palette), shared shapes and gradients through
// "shared.svg#id" (a shared file names its own parts the same way, as
// "shared.svg#id", since librsvg reads a bare "#id" inside a file reached by
// reference in the file that refers to it). Nothing depends on the machine:
// no text, no system fonts.
class SvgArt {
public:
  SvgArt() = default;
  ~SvgArt();
  SvgArt(const SvgArt&) = delete;
  SvgArt& operator=(const SvgArt&) = delete;

  // Reads and parses the file; answers false, with error() saying why, when
  // it cannot.
  bool load(const std::string& path);
  const std::string& error() const { return error_; }

  // Whether the file has an element with this id.
  bool hasPicture(const std::string& id) const;

  // Draws every quad of the texture into its rectangle of `cr` (a surface of
  // the laid-out texture's size). Answers false, with error(), when librsvg
  // cannot render them.
  bool drawQuads(cairo_t* cr, const TextureEntry& texture);

private:
  std::string path_;
  std::string error_;
  RsvgHandle* handle_ = nullptr;
};

}  // namespace resgen
