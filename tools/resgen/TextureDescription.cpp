/*
 * Builds the one-line XML description of a texture from its settings and, for an atlas, from
 * number lists gathered over its quads in order.
 */
#include "resgen/TextureDescription.h"

#include "resgen/XmlEscape.h"

namespace resgen {

namespace {

std::string joined(const std::vector<int>& numbers) {
  std::string text;
  for (size_t i = 0; i < numbers.size(); ++i) {
    text += (i == 0 ? "" : ",") + std::to_string(numbers[i]);
  }
  return text;
}

std::string element(const std::string& name, const std::string& text) {
  return "<" + name + ">" + text + "</" + name + ">";
}

bool needsOffsets(const TextureEntry& texture) {
  // An uncut width alone is enough to bring in the offsets, even if no quad has one.
  if (texture.preCutWidth.has_value()) {
    return true;
  }
  for (const QuadEntry& quad : texture.quads) {
    if (quad.hasOffset) {
      return true;
    }
  }
  return false;
}

std::string atlasElements(const TextureEntry& texture) {
  std::vector<int> rectangles;
  std::vector<int> offsets;
  for (const QuadEntry& quad : texture.quads) {
    rectangles.insert(rectangles.end(), {quad.x, quad.y, quad.width, quad.height});
    // Every quad adds its pair, with or without an offset of its own, so the lists stay in step:
    // two quads give 8 rectangle numbers and 4 offset numbers.
    offsets.insert(offsets.end(), {quad.offsetX, quad.offsetY});
  }
  std::string text = element("quads", joined(rectangles));
  if (needsOffsets(texture)) {
    text += element("offsets", joined(offsets));
    // The sizes are written only as a pair.
    if (texture.preCutWidth.has_value() && texture.preCutHeight.has_value()) {
      text += element("preCutWidth", std::to_string(*texture.preCutWidth));
      text += element("preCutHeight", std::to_string(*texture.preCutHeight));
    }
  }
  return text;
}

}  // namespace

std::string describeTexture(const TextureEntry& texture) {
  // The enums are written as their numeric values, so renumbering them changes the files.
  std::string text = "<info format=\"" + std::to_string(static_cast<int>(texture.format)) +
                     "\" fileFormat=\"" + std::to_string(static_cast<int>(texture.fileFormat)) +
                     "\" filter=\"" + std::to_string(texture.filter) + "\" scale=\"" +
                     escapeXml(texture.scale) + "\"" +
                     (texture.quadsApart ? " quadsApart=\"1\"" : "") + ">";
  if (!texture.quads.empty()) {
    text += atlasElements(texture);
  }
  return text + "</info>\n";
}

}  // namespace resgen
