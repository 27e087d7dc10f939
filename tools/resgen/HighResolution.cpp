/*
 * Makes a texture's double-scale entry by copying the laid-out one and multiplying its sizes,
 * offsets and gaps by one factor, so the layout keeps its proportions.
 */
#include "resgen/HighResolution.h"

#include <string>

#include "resgen/ManifestValues.h"

namespace resgen {

namespace {

constexpr int kFactor = 2;

// An unset size stays unset instead of becoming 0.
std::optional<int> doubled(const std::optional<int>& value) {
  return value ? std::optional<int>(*value * kFactor) : std::nullopt;
}

QuadEntry doubledQuad(QuadEntry quad) {
  quad.x *= kFactor;
  quad.y *= kFactor;
  quad.width *= kFactor;
  quad.height *= kFactor;
  quad.offsetX *= kFactor;
  quad.offsetY *= kFactor;
  return quad;
}

}  // namespace

bool hasHighResolutionCopy(const TextureEntry& texture) {
  return !texture.hdFile.empty() && texture.hdFile != texture.file;
}

TextureEntry highResolutionCopy(const TextureEntry& texture) {
  TextureEntry hd = texture;
  hd.file = texture.hdFile;
  // Without this the copy would itself seem to have a high-resolution copy.
  hd.hdFile.clear();
  hd.scale = std::to_string(kFactor);
  const FileFormat named = fileFormatOfName(hd.file);
  // When both names give the same format, the entry's own is kept, since it can say more than a
  // name does.
  hd.fileFormat = named == fileFormatOfName(texture.file) ? texture.fileFormat : named;
  hd.width *= kFactor;
  hd.height *= kFactor;
  hd.padding *= kFactor;
  hd.maxRowWidth *= kFactor;
  hd.preCutWidth = doubled(texture.preCutWidth);
  hd.preCutHeight = doubled(texture.preCutHeight);
  for (QuadEntry& quad : hd.quads) {
    quad = doubledQuad(quad);
  }
  return hd;
}

}  // namespace resgen
