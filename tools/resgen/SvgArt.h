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
// usually live in <defs> and its body may show them side by side. It may
// refer to other files of its folder (a shared stylesheet through
// <?xml-stylesheet?>, shared shapes and gradients through "file.svg#id"), so
// the palette and the common parts are defined once. Nothing depends on the
// machine: no text, no system fonts.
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
