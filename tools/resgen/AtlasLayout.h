#pragma once

#include <string>
#include <vector>

#include "resgen/ResourceManifest.h"

namespace resgen {

// Places the quads of a texture that the manifest left unplaced and settles
// the texture's size; checks that every quad lies inside the picture.
//
// Unplaced quads go in rows, in manifest order (or tallest first, for a
// texture that asks so), left to right with `padding` pixels between them;
// a quad that would cross the row limit (the texture's width, or
// maxRowWidth when no width is given) starts a new row. Adding a quad at the
// end of a texture in manifest order therefore never moves the earlier
// ones. A texture without a width or height is made just large enough for
// its quads.
//
// Answers false, with "file:line: message" entries added to `errors`, when the
// texture cannot be laid out.
bool layOutTexture(TextureEntry& texture, std::vector<std::string>& errors);

}  // namespace resgen
