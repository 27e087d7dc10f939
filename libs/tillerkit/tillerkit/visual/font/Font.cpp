/*
 * Maps characters to quads of one atlas texture and measures and draws with those quads. The
 * constructor builds two look-ups over the characters that have a quad: firstQuad_ gives the
 * index, sortedChars answers canDraw. Widths come from the quad rectangles, with newline, '*' and
 * space handled before any look-up.
 */
#include "tillerkit/visual/font/Font.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/gl/GLBackend.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/UnicodeText.h"
#include "tillerkit/support/Texture2D.h"
#include "tillerkit/visual/Image.h"

Font::Font(const std::string& charList, Texture2D* texture, const KerningDictionary* kerningPairs)
    : chars(toCodePoints(charList)) {
  quadsCount = texture ? texture->quadsCount : 0;
  height = (texture && !texture->quadRects.empty()) ? texture->quadRects[0].h : 0;
  if (quadsCount != static_cast<int32_t>(chars.size())) {
    reportAssertion("Assert");
  }
  charmap = Image::create(texture);
  const int usable = usableCount();
  // Only the copy is sorted; chars keeps its order because its positions are the quad indices.
  sortedChars.assign(chars.begin(), chars.begin() + usable);
  std::sort(sortedChars.begin(), sortedChars.end());
  // Running backwards lets the earliest quad win for a repeated character: in "ABA", A is first
  // given 2 and then 0.
  for (int i = usable - 1; i >= 0; --i) firstQuad_[chars[i]] = i;
  if (kerningPairs != nullptr && !kerningPairs->empty()) setKerning(kerningPairs);
}

Font::~Font() = default;

int Font::usableCount() const {
  return std::min(static_cast<int>(chars.size()), std::max(quadsCount, 0));
}

int Font::getCharQuad(char32_t c) {
  auto it = firstQuad_.find(c);
  if (it != firstQuad_.end()) return it->second;
  reportAssertion("Char " + toUtf8(c) + " not found in font");
  return -1;
}

bool Font::canDraw(char32_t c) {
  return c == U' ' || std::binary_search(sortedChars.begin(), sortedChars.end(), c);
}

float Font::getCharWidth(char32_t c) {
  if (c == U'\n' || c == U'*') return 0;
  if (c == U' ') return spaceWidth;
  const int q = getCharQuad(c);
  const Texture2D* texture = charmap ? charmap->texture.get() : nullptr;
  if (q < 0 || texture == nullptr || q >= static_cast<int>(texture->quadRects.size())) return 0;
  return texture->quadRects[q].w;
}

float Font::stringWidth(std::u32string_view s) {
  const int64_t n = static_cast<int64_t>(s.size());
  if (n == 0) return 0;
  float total = 0;
  for (int64_t i = 0; i < n; ++i) {
    const float width = s[i] == U' ' ? spaceWidth : std::trunc(getCharWidth(s[i]));
    total += getCharOffsetCLen(s.data(), static_cast<int>(i), n) + width;
  }
  // The advance after the last character is taken off again. Widths 10.7 and 8.2 with an advance
  // of 1 after each sum to 11 + 9 = 20, giving 19.
  return total - getCharOffsetCLen(s.data(), static_cast<int>(n - 1), n);
}

void Font::drawQuadWOBindAtXY(int q, float x, float y) {
  Texture2D* texture = charmap ? charmap->texture.get() : nullptr;
  if (texture == nullptr || q < 0 || q >= texture->quadsCount) {
    reportAssertion("Assert");
    return;
  }
  const Rectangle& rect = texture->quadRects[q];
  const Quad2D vertices = makeQuad2D(x, y, rect.w, rect.h);
  // GL gets a pointer to a local here, so the draw call must come before this function returns.
  gl().vertexPointer(2, GL_FLOAT, 0, &vertices);
  gl().texCoordPointer(2, GL_FLOAT, 0, &texture->quads[q]);
  gl().drawArrays(GL_TRIANGLE_STRIP, 0, 4);
}
