#pragma once

#include "resgen/ResourceManifest.h"

namespace resgen {

// The high-resolution variant of a laid-out texture: the same drawing at
// twice the scale, written to the texture's hdFile. Every size, position,
// offset and layout gap doubles; the description says scale 2. The file
// format follows the hd file's name, except that a JPEG keeps its separate
// alpha picture when the texture has one.
TextureEntry highResolutionCopy(const TextureEntry& texture);

// Whether the texture has a high-resolution variant in a file of its own
// (an hdFile naming the texture's own file means one picture serves both).
bool hasHighResolutionCopy(const TextureEntry& texture);

}  // namespace resgen
