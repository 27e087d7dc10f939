#pragma once

#include <cstdint>

#include "tillerkit/base/Object.h"

// The place of one stored letter inside its glyph row.
class CharParams : public Object {
public:
  // Both values, with one registration holding the letter.
  CharParams(float w, float drawX) : w(w), drawX(drawX) {}

  float w = 0;          // slot width: the glyph plus a margin on each side
  float drawX = 0;      // where the glyph is drawn: the slot's left edge plus the margin
  int32_t retains = 1;  // registrations holding the letter; 0 means idle
};
