#pragma once

#include <map>
#include <vector>

#include "tillerkit/base/Object.h"
#include "tillerkit/visual/font/CharParams.h"

// One horizontal band of a glyph bitmap. Letters are packed from the left;
// idle letters (use count 0) keep their room until the row is repacked, and
// that room is counted in readyForDelete.
//
// Letters are kept in code point order, which is the order a repack lays
// them out again.
class FontRow : public Object {
public:
  explicit FontRow(float width) : width(width) {}

  // Whether more than `need` pixels are free at the right end (strictly).
  bool isEnough(float need) const { return width - rightWidth > need; }
  // The room a repack would leave free.
  float freeSpace() const { return width - rightWidth + readyForDelete; }

  // Stores a new letter at the right end in a slot of o + w + o.
  void registerLetterWidthCharOffset(char32_t letter, float w, float o);
  void retainLetter(char32_t letter);
  void releaseLetter(char32_t letter);
  void setCharDrawX(char32_t letter, float drawX);
  float getCharDrawX(char32_t letter) const;
  // The letter's slot width.
  float getWidth(char32_t letter) const;
  // Removes the idle letters and answers them, in code point order;
  // rightWidth is the caller's to set.
  std::vector<char32_t> clean();
  void setRightWidth(float w) { rightWidth = w; }
  const std::map<char32_t, Ref<CharParams>>& getCharacters() const { return charsX; }
  bool holds(char32_t letter) const { return charsX.count(letter) != 0; }
  // The sum of the use counts of the row's letters.
  int32_t retainCount() const;

  float width = 0;
  float rightWidth = 0;
  float readyForDelete = 0;
  std::map<char32_t, Ref<CharParams>> charsX;

private:
  // The letter's entry; a letter the row does not hold is reported.
  CharParams* find(char32_t letter) const;
};
