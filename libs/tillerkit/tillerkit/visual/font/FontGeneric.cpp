/*
 * Measures strings by walking their code points and adding each character's width to the advance
 * that follows it. Both values come from virtual methods, so a concrete font can change either
 * without replacing the loop.
 */
#include "tillerkit/visual/font/FontGeneric.h"

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/UnicodeText.h"
#include "tillerkit/base/XMLNode.h"

float FontGeneric::stringWidth(std::u32string_view s) {
  const int64_t n = static_cast<int64_t>(s.size());
  if (n == 0) return 0;
  float total = 0;
  for (int64_t i = 0; i < n; ++i) {
    total += getCharOffsetCLen(s.data(), static_cast<int>(i), n) + getCharWidth(s[i]);
  }
  // Takes off whatever follows the last character, for overrides that give an advance there; the
  // base gives 0. Widths 10 and 12 with charOffset 2 make 12 + 12 - 0 = 24.
  return total - getCharOffsetCLen(s.data(), static_cast<int>(n - 1), n);
}

float FontGeneric::stringWidth(std::string_view utf8) {
  return stringWidth(toCodePoints(utf8));
}

void FontGeneric::setCharOffsetLineOffsetSpaceWidth(float charOff, float lineOff, float space) {
  charOffset = charOff;
  lineOffset = lineOff;
  spaceWidth = space;
}

float FontGeneric::getCharOffsetCLen(const char32_t* c, int i, int64_t n) {
  if (i == n - 1) return 0;
  if (!kerning.empty() && i >= 0 && i + 1 < n) {
    auto it = kerning.find(kerningKey(c[i], c[i + 1]));
    if (it != kerning.end()) return static_cast<float>(it->second);
  }
  return charOffset;
}

void FontGeneric::setKerning(const KerningDictionary* pairs) {
  // Old pairs go first, so passing null turns kerning off.
  kerning.clear();
  if (pairs == nullptr) return;
  for (const auto& [key, value] : *pairs) {
    const std::u32string chars = toCodePoints(key);
    if (chars.size() != 2) {
      reportAssertion("Kerning pair \"" + key + "\" is not two characters");
      continue;
    }
    kerning[kerningKey(chars[0], chars[1])] = xmlIntValue(value);
  }
}
