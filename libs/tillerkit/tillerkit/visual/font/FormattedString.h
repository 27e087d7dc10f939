#pragma once

#include <string>

#include "tillerkit/base/Object.h"

// One laid-out line of a text: its characters and its width (the font's
// stringWidth of the line, cut to a whole number).
class FormattedString : public Object {
public:
  FormattedString(std::u32string string, float width) : string(std::move(string)), width(width) {}

  std::u32string string;
  float width = 0;
};
