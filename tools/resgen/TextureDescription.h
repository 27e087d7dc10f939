#pragma once

#include <string>

#include "resgen/ResourceManifest.h"

namespace resgen {

// The description element the image loader reads beside a picture, on one
// line: <info format=".." fileFormat=".." filter=".." scale=".."> (and
// quadsApart="1" for a texture whose quads are uploaded apart) with, for an
// atlas, <quads> (x,y,w,h per quad), and <offsets> (x,y per quad) with
// <preCutWidth>/<preCutHeight> when any quad has an offset or the texture an
// uncut frame size (the loader reads the uncut size only after the offsets).
// The texture must be laid out.
std::string describeTexture(const TextureEntry& texture);

}  // namespace resgen
