// Line breaking and glyph placing of Text.
#include <algorithm>
#include <cmath>
#include <map>

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/visual/ImageMultiDrawer.h"
#include "tillerkit/visual/font/FormattedString.h"
#include "tillerkit/visual/font/LineBreaker.h"
#include "tillerkit/visual/font/Text.h"

namespace {

// Characters left out when the batches are sized. The placing loop has its own tests for '*' and
// the space, so a character added here must be skipped there too, or it would take a slot nobody
// counted.
bool isUndrawn(char32_t c) {
  return c == U' ' || c == U'\n' || c == U'*';
}

// Where quads go: one batch per char map, each with its next free slot.
struct Batches {
  DynamicArray& drawers;
  std::map<int, int> nextSlot;
  int placed = 0;

  void place(int charmap, int quad, float x, float y) {
    auto* batch = drawers.objectAs<ImageMultiDrawer>(charmap);
    // A letter without a stored quad or a batch takes no slot, so the slots of a batch stay
    // contiguous and placed counts real quads only.
    if (quad < 0 || batch == nullptr) return;
    // Rounding happens only here; the caller's x keeps its fraction, so errors do not add up along
    // a line.
    batch->mapTextureQuadAtXYAtIndex(quad, std::round(x), std::round(y), nextSlot[charmap]++);
    ++placed;
  }
};

}  // namespace

void Text::formatText() {
  const std::vector<LineBounds> bounds = breakLines(*font, characters_, wrapWidth, wrapLongWords);
  formattedStrings->removeAllObjects();
  for (const LineBounds& b : bounds) {
    std::u32string line = characters_.substr(b.start, b.end - b.start);
    // Measured before the line is moved into its FormattedString, which would leave nothing to
    // measure.
    const float width = std::trunc(font->stringWidth(std::u32string_view(line)));
    formattedStrings->addObject(create<FormattedString>(std::move(line), width).get());
  }
}

void Text::updateDrawerValues() {
  multiDrawers->removeAllObjects();
  // Each batch is made with its number of letters, so they are counted first, over the whole
  // string, including lines that maxHeight may hide.
  std::map<int, int> counts;
  for (char32_t c : characters_) {
    if (!isUndrawn(c)) ++counts[font->getCharmapIndex(c)];
  }
  const int total = font->totalCharmaps();
  for (const auto& [charmap, count] : counts) {
    Image* image = (charmap >= 0 && charmap < total) ? font->getCharmap(charmap) : nullptr;
    if (image != nullptr)
      multiDrawers->setObjectAt(create<ImageMultiDrawer>(image, count).get(), charmap);
  }

  const float fh = std::trunc(font->fontHeight());
  const float lineStep = fh + font->lineOffset;
  const int k = formattedStrings->count();
  int m = k;
  // Only whole lines are shown: a maxHeight of 100 with a lineStep of 34 gives 2.94, so 2 lines.
  // The clamp keeps m between 0 and the number of lines.
  if (maxHeight != -1) {
    m = static_cast<int>(std::max(0.0f, std::min(static_cast<float>(k), maxHeight / lineStep)));
  }
  const bool cutText = m < k;
  // The three dots: nothing when the font has no '.'.
  const int dotQuad = (cutText && font->canDraw(U'.')) ? font->getCharQuad(U'.') : -1;
  const int dotCharmap = dotQuad >= 0 ? font->getCharmapIndex(U'.') : -1;
  float dotStep = 0;
  if (dotQuad >= 0) {
    static constexpr char32_t kDots[] = U"..";
    // Both parts are truncated, which keeps the three dots a whole number of units apart.
    dotStep =
        std::trunc(font->getCharWidth(U'.')) + std::trunc(font->getCharOffsetCLen(kDots, 0, 2));
  }

  Batches batches{*multiDrawers, {}, 0};
  float y = 0;
  for (int j = 0; j < m; ++j) {
    const auto* line = formattedStrings->objectAs<FormattedString>(j);
    const std::u32string& s = line->string;
    const int64_t len = static_cast<int64_t>(s.size());
    float x = 0;
    if (align == HCENTER) {
      // A line of 151 in a wrap width of 200 starts at 24.5. A line wider than the wrap width gets
      // a negative start and sticks out equally on both sides.
      x = (wrapWidth - line->width) * 0.5f;
    } else if (align != LEFT) {
      if (align != RIGHT) reportAssertion("Assert");
      x = wrapWidth - line->width;
    }
    for (int64_t p = 0; p < len; ++p) {
      const char32_t c = s[p];
      if (c == U'*') continue;
      const float extra = font->getCharOffsetCLen(s.data(), static_cast<int>(p), len);
      if (c != U' ') batches.place(font->getCharmapIndex(c), font->getCharQuad(c), x, y);
      x += font->getCharWidth(c) + extra;
      const bool lastShown = cutText && j == m - 1;
      // The dots follow the last character, or replace it when they would not fit after it. With a
      // wrap width of 200, dotStep 5, spaceWidth 8 and x at 180 after the last but one, 180 + 15 +
      // 8 exceeds 200, so the last character is dropped.
      if (lastShown &&
          (p == len - 1 || (p == len - 2 && x + 3 * dotStep + font->spaceWidth > wrapWidth))) {
        for (int d = 0; d < 3 && dotQuad >= 0; ++d)
          batches.place(dotCharmap, dotQuad, x + d * dotStep, y);
        break;
      }
    }
    y += lineStep;
  }
  stringLength = batches.placed;

  const float fontH = font->fontHeight();
  // Counts all lines, with no offset after the last: 3 lines of 30 with an offset of 4 make 34 * 3
  // - 4 = 98. The maximum height caps this afterwards.
  height = k > 1 ? (fontH + font->lineOffset) * static_cast<float>(k) - font->lineOffset : fontH;
  width = wrapWidth;
  if (maxHeight != -1) height = std::min(height, maxHeight);
  if (shouldSetLineOffsetHeight) setLineOffsetHeight();
}
