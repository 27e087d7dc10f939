#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "tillerkit/base/FrameworkTypes.h"
#include "tillerkit/base/Object.h"
#include "tillerkit/visual/font/FontRow.h"

class FontRowRegenerator;
class FontStoreDelegate;

// Decides where letters rendered at run time go in square glyph bitmaps, each
// cut into `rows` bands of `rowHeight` pixels: first fit from the left of a
// row, a use count per letter, the room of idle letters reclaimed by having
// one row repacked, a new bitmap appended when nothing fits, and a bitmap
// dropped as soon as all its letters are idle. Pure bookkeeping: no pixels.
//
// Bitmap indexes are never reused: a dropped bitmap keeps its index with
// empty placeholders, and new bitmaps are appended. A letter whose slot is
// not narrower than a row fits nowhere; it is reported and refused.
class FontStoreSystem : public Object {
public:
  FontStoreSystem(int rows, int width, float height, float charOffset,
                  FontRowRegenerator* regenerator);
  ~FontStoreSystem() override;

  // Appends a bitmap: an empty letter list and `rows` empty rows.
  void addFontRows();
  bool isCharStored(char32_t letter) const { return charRow.count(letter) != 0; }
  bool isCharacterStored(char32_t letter) const { return isCharStored(letter); }
  // Places a letter that is not stored yet; false (reported) when its slot
  // would not be narrower than a row.
  bool registerLetterWidth(char32_t letter, float width);
  void registerLetterToCWidth(FontRow* row, char32_t letter, float width);
  void retainLetter(char32_t letter);
  // Lowers the use count; drops the letter's bitmap when nothing in it is used.
  void releaseLetter(char32_t letter);

  int getBitmapIndexForRow(const FontRow* row) const;
  int getRowIndexForRow(const FontRow* row) const;
  int getBitmapIndex(char32_t letter) const;
  int getRowIndex(char32_t letter) const;
  float getDrawX(char32_t letter) const;
  float getDrawWidth(char32_t letter) const;
  // Forgets the letters (their bitmap lists and rows).
  void remove(const std::vector<char32_t>& letters);
  int getCharactersNumberOfBitmap(int bitmap) const;
  // One pixel rectangle per letter of the bitmap, in the order the letters
  // were stored there (the atlas quad order): the whole slot, margins
  // included, from the top-left of the bitmap.
  std::vector<Rectangle> getQuadsOfBitmap(int bitmap) const;
  // The letter's atlas quad index in its bitmap; -1 (reported) when absent.
  int getQuadIndex(char32_t letter) const;
  int getBitmapCount() const { return static_cast<int>(bitmapChars.size()); }

  FontStoreDelegate* delegate() const { return delegate_; }
  void setDelegate(FontStoreDelegate* d) { delegate_ = d; }
  FontRowRegenerator* rowRegenerator() const { return rowRegenerator_; }
  // The owner clears it before it goes away.
  void setRowRegenerator(FontRowRegenerator* r) { rowRegenerator_ = r; }

  int32_t rows = 0;
  int32_t rowWidth = 0;
  float rowHeight = 0;
  float charOffset = 0;
  // Every row of every bitmap, bitmap after bitmap; null for a dropped one.
  std::vector<Ref<FontRow>> fontRows;
  std::unordered_map<char32_t, Ref<FontRow>> charRow;
  // The letters of each bitmap in storing order; none for a dropped bitmap.
  std::vector<std::optional<std::vector<char32_t>>> bitmapChars;

private:
  // The first row with room, remembering the one with the most reclaimable room.
  FontRow* firstFit(float need, FontRow*& best) const;
  int rowPosition(const FontRow* row) const;
  FontRow* rowOf(char32_t letter) const;
  const std::vector<char32_t>* lettersOfBitmap(int bitmap) const;
  void dropBitmap(int bitmap);

  FontRowRegenerator* rowRegenerator_ = nullptr;
  FontStoreDelegate* delegate_ = nullptr;
};
