/*
 * Keeps the slots of one row and two running widths: rightWidth, where the next slot starts, and
 * readyForDelete, the part of it held by idle letters. Retaining and releasing move a slot's width
 * in or out of the second only when a count leaves or reaches 0.
 */
#include "tillerkit/visual/font/FontRow.h"

#include "tillerkit/base/Diagnostics.h"

CharParams* FontRow::find(char32_t letter) const {
  auto it = charsX.find(letter);
  if (it == charsX.end()) {
    reportAssertion("Letter not in glyph row");
    return nullptr;
  }
  return it->second.get();
}

// Room is not checked here; the caller does that first. With rightWidth 30, w 10 and o 2, the slot
// is 14 wide, the letter is drawn at 32 and rightWidth becomes 44.
void FontRow::registerLetterWidthCharOffset(char32_t letter, float w, float o) {
  charsX[letter] = create<CharParams>(o + o + w, rightWidth + o);
  rightWidth += o + o + w;
}

void FontRow::retainLetter(char32_t letter) {
  CharParams* p = find(letter);
  if (p == nullptr) return;
  if (p->retains == 0) readyForDelete -= p->w;
  p->retains += 1;
}

void FontRow::releaseLetter(char32_t letter) {
  CharParams* p = find(letter);
  if (p == nullptr) return;
  p->retains -= 1;
  if (p->retains == 0) readyForDelete += p->w;
}

void FontRow::setCharDrawX(char32_t letter, float drawX) {
  if (CharParams* p = find(letter)) p->drawX = drawX;
}

float FontRow::getCharDrawX(char32_t letter) const {
  const CharParams* p = find(letter);
  return p ? p->drawX : 0;
}

float FontRow::getWidth(char32_t letter) const {
  const CharParams* p = find(letter);
  return p ? p->w : 0;
}

std::vector<char32_t> FontRow::clean() {
  std::vector<char32_t> removed;
  for (auto it = charsX.begin(); it != charsX.end();) {
    if (it->second->retains == 0) {
      removed.push_back(it->first);
      it = charsX.erase(it);
    } else {
      ++it;
    }
  }
  // rightWidth still includes the removed slots at this point.
  readyForDelete = 0;
  return removed;
}

int32_t FontRow::retainCount() const {
  int32_t sum = 0;
  for (const auto& entry : charsX) sum += entry.second->retains;
  return sum;
}
