/*
 * Makes an alpha-only texture by having a font draw a string into a cleared byte plane, which
 * fromPacked then takes over. The plane's sides come from nextPowerOfTwo, while the requested box
 * stays the texture's logical size, so only the box is drawn later. The variants that take a font
 * name look the font up first and return null if there is none.
 */
#include <vector>

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/support/PlatformFont.h"
#include "tillerkit/support/Texture2D.h"

// Texture2D: alpha-only textures of a string.

namespace {

// The largest side of a text texture; a larger box is not drawn.
constexpr int kMaxTextSide = 4096;

}  // namespace

Ref<Texture2D> Texture2D::createWithStringDimensionsAlignmentFont(const std::string& string,
                                                                  TextureSize dimensions,
                                                                  int alignment,
                                                                  const PlatformFont* font) {
  // Fractions are cut off before the check, so a box 0.5 high counts as 0 and gives no texture.
  const auto boxWidth = static_cast<int>(dimensions.width);
  const auto boxHeight = static_cast<int>(dimensions.height);
  if (boxWidth < 1 || boxHeight < 1 || boxWidth > kMaxTextSide || boxHeight > kMaxTextSide) {
    return nullptr;  // no drawing context of that size
  }
  // A 100 by 20 box gets a 128 by 32 plane, and fromPacked then sets maxS_ to 0.78125 and maxT_ to
  // 0.625.
  const auto width = static_cast<int>(nextPowerOfTwo(static_cast<std::uint32_t>(boxWidth)));
  const auto height = static_cast<int>(nextPowerOfTwo(static_cast<std::uint32_t>(boxHeight)));
  std::vector<std::uint8_t> plane(static_cast<std::size_t>(width) *
                                  static_cast<std::size_t>(height));
  // Without a font the plane stays all zero, so the caller still gets a texture of the right size,
  // fully transparent.
  if (font == nullptr) {
    reportAssertion("Invalid font");
  } else {
    font->drawStringInBox(string, dimensions, alignment, plane.data(), width, height);
  }
  return fromPacked(std::move(plane), dimensions, width, height, false, PIXEL_FORMAT_A8);
}

Ref<Texture2D> Texture2D::createWithStringDimensionsAlignmentFontNameFontSize(
    const std::string& string, TextureSize dimensions, int alignment, const std::string& fontName,
    float fontSize) {
  Ref<PlatformFont> font = PlatformFont::fontWithNameSize(fontName, fontSize);
  if (!font) {
    return nullptr;
  }
  // The local Ref keeps the font alive while the raw pointer is in use.
  return createWithStringDimensionsAlignmentFont(string, dimensions, alignment, font.get());
}

Ref<Texture2D> Texture2D::createWithStringFontNameFontSize(const std::string& string,
                                                           const std::string& fontName,
                                                           float fontSize) {
  Ref<PlatformFont> font = PlatformFont::fontWithNameSize(fontName, fontSize);
  if (!font) {
    return nullptr;
  }
  // The measured size becomes the box, so a string that measures less than 1 either way gives
  // null.
  return createWithStringDimensionsAlignmentFont(string, font->sizeOfString(string), HCENTER,
                                                 font.get());
}
