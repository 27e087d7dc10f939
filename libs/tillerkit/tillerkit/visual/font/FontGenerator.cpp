/*
 * Measures each new letter, has the store choose its slot and then draws it there. Control also
 * runs the other way: while placing or releasing a letter the store may call back regenerateRow or
 * removeBitmapForIndex, so a call can change pictures that hold letters it was not given. The
 * pictures share the store's bitmap indexes, which is why a dropped one is emptied in place and
 * not erased.
 */
#include "tillerkit/visual/font/FontGenerator.h"

#include <algorithm>

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/visual/font/FontFaceChain.h"
#include "tillerkit/visual/font/FontGeneratorDelegate.h"

FontGenerator::FontGenerator(FontConfig* config) : config(config) {
  lineHeight = config->size + config->o_top + config->o_bottom;
  // The fraction is cut off so that every row fits whole: a line height of 40 gives 256 / 40 =
  // 6.4, so 6 rows, with 16 pixels left over at the bottom.
  rows = lineHeight > 0 ? static_cast<int32_t>(kBitmapSide / lineHeight) : 0;
  store = create<FontStoreSystem>(rows, kBitmapSide, lineHeight, config->o_xTotal, this);
  store->setDelegate(this);
}

Ref<FontGenerator> FontGenerator::createWithFontID(int fontID) {
  return create<FontGenerator>(FontConfig::getConfig(fontID).get());
}

FontGenerator::~FontGenerator() {
  // The store is reference-counted and keeps plain pointers to this object, so both are cleared in
  // case it lives on.
  store->setDelegate(nullptr);
  store->setRowRegenerator(nullptr);
}

bool FontGenerator::isTrimmedWhitespace(char32_t c) {
  // The platform's whitespace-and-newline set without U+00A0 NO-BREAK SPACE.
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::u32string_view FontGenerator::trimmed(std::u32string_view s) {
  while (!s.empty() && isTrimmedWhitespace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isTrimmedWhitespace(s.back())) s.remove_suffix(1);
  return s;
}

void FontGenerator::addBitmap() {
  bitmaps.emplace_back(kBitmapSide, kBitmapSide);
}

std::vector<int> FontGenerator::registerLetters(std::u32string_view s) {
  std::vector<int> drawn;
  for (char32_t letter : trimmed(s)) {
    // A letter that occurs twice in the string is stored at its first occurrence and retained at
    // the second, which matches the one release per occurrence in unregisterLetters.
    if (store->isCharStored(letter)) {
      store->retainLetter(letter);
      continue;
    }
    const float w = config->font ? config->font->measure(letter, config->fontSize) : 0;
    if (!store->registerLetterWidth(letter, w)) continue;
    // The store opens bitmaps ahead of the pictures (the first in its constructor), so pictures
    // are appended here until index b exists.
    const int b = store->getBitmapIndex(letter);
    while (getBitmapCount() <= b) addBitmap();
    drawn.push_back(b);
    drawSymbolXRow(bitmaps[b], letter, store->getDrawX(letter), store->getRowIndex(letter));
  }
  return drawn;
}

void FontGenerator::unregisterLetters(std::u32string_view s) {
  for (char32_t letter : trimmed(s)) {
    // A letter the store refused as too wide was never stored, so it is passed over here.
    if (store->isCharStored(letter)) store->releaseLetter(letter);
  }
}

const RgbaImage* FontGenerator::getBitmap(int b) const {
  if (b < 0 || b >= getBitmapCount() || bitmaps[b].empty()) return nullptr;
  return &bitmaps[b];
}

void FontGenerator::cleanRow(RgbaImage& bitmap, int row) {
  if (bitmap.empty()) return;
  const int top = std::clamp(static_cast<int>(row * lineHeight), 0, bitmap.height);
  const int bottom = std::clamp(static_cast<int>(row * lineHeight + lineHeight), 0, bitmap.height);
  std::fill(bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(top) * bitmap.width * 4,
            bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(bottom) * bitmap.width * 4, 0);
}

void FontGenerator::drawSymbolXRow(RgbaImage& bitmap, char32_t letter, float x, int row) {
  if (config->font == nullptr || bitmap.empty()) return;
  const FontConfig& c = *config;
  // Equals row * lineHeight + o_top. With o_top 2, o_bottom 3 and size 20, row 2 gives 3 * 2 + 2 *
  // 23 = 52, which is 2 below the row's top at 50.
  const float y = (row + 1) * c.o_top + row * (c.o_bottom + c.size);
  const float baseline = y + c.font->ascender(c.fontSize);
  // Glyphs stay inside their row: a repack clears and redraws a row alone.
  const Rectangle band{0, row * lineHeight, static_cast<float>(bitmap.width), lineHeight};
  // The outline goes first so that the fill covers the half of the stroke that lies inside the
  // letter.
  if (c.strokeColor) {
    const FontFaceChain::Pass outline{*c.strokeColor, static_cast<float>(c.strokeWidth)};
    c.font->draw(letter, c.fontSize, x + static_cast<float>(c.strokeOffset.x),
                 baseline + static_cast<float>(c.strokeOffset.y), outline, bitmap.pixels.data(),
                 bitmap.width, bitmap.height, band);
  }
  const FontFaceChain::Pass fill{c.letterColor, 0};
  c.font->draw(letter, c.fontSize, x, baseline, fill, bitmap.pixels.data(), bitmap.width,
               bitmap.height, band);
}

void FontGenerator::regenerateRow(FontRow* row) {
  const int b = store->getBitmapIndexForRow(row);
  const int r = store->getRowIndexForRow(row);
  // The row forgets its idle letters first, then the store drops them from its own lists. Letters
  // stored later in the same bitmap move down in quad index.
  store->remove(row->clean());
  if (b >= getBitmapCount()) {
    reportAssertion("Glyph bitmap missing");
    return;
  }
  RgbaImage& bitmap = bitmaps[b];
  cleanRow(bitmap, r);
  // x is the left edge of a slot, and w already includes both margins. With o_xTotal 2 and slots
  // of 14 and 20, the letters are drawn at 2 and 16 and the row ends at 34.
  float x = 0;
  for (const auto& [letter, params] : row->getCharacters()) {
    drawSymbolXRow(bitmap, letter, x + config->o_xTotal, r);
    params->drawX = x + config->o_xTotal;
    x += params->w;
  }
  // clean() left the old right end in place; without this the reclaimed room would not count as
  // free.
  row->setRightWidth(x);
}

void FontGenerator::removeBitmapForIndex(int b) {
  if (b < 0 || b >= getBitmapCount()) {
    reportAssertion("Glyph bitmap index out of range");
    return;
  }
  bitmaps[b] = RgbaImage();
  if (delegate_ != nullptr) delegate_->removeBitmapForIndex(b);
}
