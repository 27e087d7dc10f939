#pragma once

#include <string>
#include <vector>

#include "resgen/FontManifest.h"
#include "resgen/ResourceGenerator.h"

namespace resgen {

// Renders every font of the manifest at each of its scales: an atlas (a raw
// texture file) with one cell per character, in the order of the character
// list, and its description "<file>.info.xml" with the atlas quads and the
// font's "chars", "kerning", "charoff", "lineoff" and "space", every size
// multiplied by the scale. A cell is as high as the font and as wide as the
// glyph's advance (rounded up) plus a margin on each side; the glyph's line
// box starts `top` below the cell's top. The outline, when there is one, is
// stroked first, moved down by outlineY, and the letter filled over it.
// A font with "textsOf" also has a cell for every character of that string
// table's texts below its "textsBelow" limit that its list lacks and the
// chain's first face draws.
// Answers false, with messages added to `errors`, when a character has no
// face, a font cannot be laid out, or a file is written twice.
bool generateFonts(const ResourceManifest& manifest, GeneratedFiles& files,
                   std::vector<std::string>& errors);

}  // namespace resgen
