#pragma once

#include "tillerkit/base/Object.h"

class FontRow;

// Repacks the pixels of a glyph row when the glyph store reclaims the room of
// its idle letters. The base does nothing; the glyph renderer overrides it.
class FontRowRegenerator : public Object {
public:
  virtual void regenerateRow(FontRow* /*row*/) {}
};
