#pragma once

#include "resgen/Picture.h"
#include "resgen/ResourceManifest.h"

namespace resgen {

// Draws a laid-out texture with cairo: the background colour, the texture's own
// drawing over the whole picture, then each quad's drawing inside its
// rectangle. Transparent where nothing is drawn. The same texture always gives
// the same pixels: text uses a fixed face with grey anti-aliasing and no
// hinting, so nothing depends on the desktop's font settings.
Picture renderTexture(const TextureEntry& texture);

}  // namespace resgen
