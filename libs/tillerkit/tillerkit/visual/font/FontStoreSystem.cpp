/*
 * Places letters by searching the rows of all bitmaps in order, and derives every bitmap and row
 * index from a row's position in fontRows. That position must therefore stay fixed for as long as
 * the row exists. Three records have to agree: the row's own letters, charRow from letter to row,
 * and bitmapChars, whose order gives the quad indexes. Repacking is handed to the regenerator,
 * which calls back into remove() before the placing goes on.
 */
#include "tillerkit/visual/font/FontStoreSystem.h"

#include <algorithm>

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/visual/font/FontRowRegenerator.h"
#include "tillerkit/visual/font/FontStoreDelegate.h"

FontStoreSystem::FontStoreSystem(int rows, int width, float height, float charOffset,
                                 FontRowRegenerator* regenerator)
    : rows(rows),
      rowWidth(width),
      rowHeight(height),
      charOffset(charOffset),
      rowRegenerator_(regenerator) {
  addFontRows();
}

FontStoreSystem::~FontStoreSystem() {
  rowRegenerator_ = nullptr;
}

void FontStoreSystem::addFontRows() {
  // The list is given explicitly because an entry without one means a dropped bitmap.
  bitmapChars.emplace_back(std::vector<char32_t>{});
  for (int r = 0; r < rows; ++r) {
    fontRows.push_back(create<FontRow>(static_cast<float>(rowWidth)));
  }
}

// The search stops at the first row that fits, so best matters only when null is returned. On
// equal room the earlier row stays best.
FontRow* FontStoreSystem::firstFit(float need, FontRow*& best) const {
  float bestSpace = 0;
  best = nullptr;
  for (const Ref<FontRow>& row : fontRows) {
    if (!row) continue;
    if (row->isEnough(need)) return row.get();
    if (row->freeSpace() > bestSpace) {
      bestSpace = row->freeSpace();
      best = row.get();
    }
  }
  return nullptr;
}

bool FontStoreSystem::registerLetterWidth(char32_t letter, float width) {
  // The margins count too: with a row of 256 and an offset of 2, a width of 251 needs 255 and is
  // accepted, while 252 needs 256 and is refused. The negated test below also refuses a NaN width.
  const float need = charOffset + charOffset + width;
  // An empty row has exactly rowWidth free, and isEnough is strict: such a
  // letter would open bitmap after bitmap for ever.
  if (!(need < static_cast<float>(rowWidth)) || rows <= 0) {
    reportAssertion("Letter too wide for a glyph row");
    return false;
  }
  for (;;) {
    FontRow* best = nullptr;
    if (FontRow* row = firstFit(need, best)) {
      registerLetterToCWidth(row, letter, width);
      return true;
    }
    // A row filled to 250 of 256 with 40 pixels idle has only 6 free at its end but 46 after a
    // repack, so a slot of 20 fits there without a new bitmap.
    if (best != nullptr && best->freeSpace() > need) {
      Ref<FontRow> keep(best);
      if (rowRegenerator_ != nullptr) rowRegenerator_->regenerateRow(best);
      // Tested again because the regenerator may be absent or may not have freed the room; a new
      // bitmap is opened then.
      if (best->isEnough(need)) {
        registerLetterToCWidth(best, letter, width);
        return true;
      }
    }
    // The next turn of the loop finds an empty row here, as the check at the top made sure that
    // the slot is narrower than one.
    addFontRows();
  }
}

void FontStoreSystem::registerLetterToCWidth(FontRow* row, char32_t letter, float width) {
  row->registerLetterWidthCharOffset(letter, width, charOffset);
  charRow[letter] = Ref<FontRow>(row);
  const int bitmap = getBitmapIndexForRow(row);
  if (bitmap < getBitmapCount() && bitmapChars[bitmap]) {
    bitmapChars[bitmap]->push_back(letter);
  }
}

FontRow* FontStoreSystem::rowOf(char32_t letter) const {
  auto it = charRow.find(letter);
  return it == charRow.end() ? nullptr : it->second.get();
}

void FontStoreSystem::retainLetter(char32_t letter) {
  if (FontRow* row = rowOf(letter)) {
    row->retainLetter(letter);
  } else {
    reportAssertion("Letter not stored");
  }
}

// Adds up the use counts of all rows of the letter's bitmap, not just its own row. Idle letters
// stay stored while any other letter of the bitmap is in use, so they can be retained again
// without being redrawn.
void FontStoreSystem::releaseLetter(char32_t letter) {
  FontRow* row = rowOf(letter);
  if (row == nullptr) {
    reportAssertion("Letter not stored");
    return;
  }
  row->releaseLetter(letter);
  const int bitmap = getBitmapIndexForRow(row);
  int32_t used = 0;
  for (int k = bitmap * rows; k < (bitmap + 1) * rows && k < static_cast<int>(fontRows.size());
       ++k) {
    if (fontRows[k]) used += fontRows[k]->retainCount();
  }
  // Dropping the bitmap may destroy row, so nothing may use it after this.
  if (used == 0) dropBitmap(bitmap);
}

void FontStoreSystem::dropBitmap(int bitmap) {
  // The delegate is told first, while the letters and rows of the bitmap can still be looked up.
  if (delegate_ != nullptr) delegate_->removeBitmapForIndex(bitmap);
  if (bitmapChars[bitmap]) {
    for (char32_t letter : *bitmapChars[bitmap]) charRow.erase(letter);
  }
  bitmapChars[bitmap].reset();
  for (int k = bitmap * rows; k < (bitmap + 1) * rows && k < static_cast<int>(fontRows.size());
       ++k) {
    // Slots are emptied, not erased: erasing would shift later rows and change the bitmap index
    // worked out from their positions.
    fontRows[k].reset();
  }
}

int FontStoreSystem::rowPosition(const FontRow* row) const {
  for (size_t k = 0; k < fontRows.size(); ++k) {
    if (fontRows[k].get() == row) return static_cast<int>(k);
  }
  return -1;
}

int FontStoreSystem::getBitmapIndexForRow(const FontRow* row) const {
  // Null is ruled out first because rowPosition would match it to an emptied slot of a dropped
  // bitmap.
  if (row == nullptr || fontRows.empty()) return 0;
  const int k = rowPosition(row);
  if (k < 0) {
    reportAssertion("Glyph row not in the store");
    return 0;
  }
  // With 6 rows to a bitmap, position 14 is row 2 (14 % 6) of bitmap 2 (14 / 6).
  return rows == 0 ? 0 : k / rows;
}

int FontStoreSystem::getRowIndexForRow(const FontRow* row) const {
  const int k = rowPosition(row);
  if (k < 0) {
    reportAssertion("Glyph row not in the store");
    return 0;
  }
  return rows == 0 ? 0 : k % rows;
}

// A letter that is not stored also gives 0, which is a real index too; isCharStored tells the two
// apart.
int FontStoreSystem::getBitmapIndex(char32_t letter) const {
  return getBitmapIndexForRow(rowOf(letter));
}

int FontStoreSystem::getRowIndex(char32_t letter) const {
  const FontRow* row = rowOf(letter);
  return row ? getRowIndexForRow(row) : 0;
}

float FontStoreSystem::getDrawX(char32_t letter) const {
  const FontRow* row = rowOf(letter);
  return row ? row->getCharDrawX(letter) : 0;
}

float FontStoreSystem::getDrawWidth(char32_t letter) const {
  const FontRow* row = rowOf(letter);
  return row ? row->getWidth(letter) : 0;
}

// Each letter must still be in charRow, since its bitmap is found through its row. The row's own
// entries are left alone; clean() has already taken them out during a repack.
void FontStoreSystem::remove(const std::vector<char32_t>& letters) {
  for (char32_t letter : letters) {
    const FontRow* row = rowOf(letter);
    if (row == nullptr) continue;
    const int bitmap = getBitmapIndexForRow(row);
    if (bitmap < getBitmapCount() && bitmapChars[bitmap]) {
      std::vector<char32_t>& list = *bitmapChars[bitmap];
      list.erase(std::remove(list.begin(), list.end(), letter), list.end());
    }
    charRow.erase(letter);
  }
}

// Null stands for an index out of range or a dropped bitmap; a bitmap with no letters yet gives an
// empty list.
const std::vector<char32_t>* FontStoreSystem::lettersOfBitmap(int bitmap) const {
  if (bitmap < 0 || bitmap >= getBitmapCount() || !bitmapChars[bitmap]) return nullptr;
  return &*bitmapChars[bitmap];
}

int FontStoreSystem::getCharactersNumberOfBitmap(int bitmap) const {
  const std::vector<char32_t>* letters = lettersOfBitmap(bitmap);
  return letters ? static_cast<int>(letters->size()) : 0;
}

std::vector<Rectangle> FontStoreSystem::getQuadsOfBitmap(int bitmap) const {
  std::vector<Rectangle> quads;
  const std::vector<char32_t>* letters = lettersOfBitmap(bitmap);
  if (letters == nullptr) return quads;
  quads.reserve(letters->size());
  for (char32_t letter : *letters) {
    const FontRow* row = rowOf(letter);
    if (row == nullptr) continue;
    const float y = static_cast<float>(getRowIndexForRow(row)) * rowHeight;
    // The stored x is where the letter is drawn, one margin inside its slot, so the margin is
    // taken off to reach the slot's left edge.
    quads.push_back(
        Rectangle{row->getCharDrawX(letter) - charOffset, y, row->getWidth(letter), rowHeight});
  }
  return quads;
}

int FontStoreSystem::getQuadIndex(char32_t letter) const {
  if (bitmapChars.empty()) return 0;
  const std::vector<char32_t>* letters = lettersOfBitmap(getBitmapIndex(letter));
  if (letters != nullptr) {
    auto it = std::find(letters->begin(), letters->end(), letter);
    if (it != letters->end()) return static_cast<int>(it - letters->begin());
  }
  reportAssertion("Letter not in its glyph bitmap");
  return -1;
}
