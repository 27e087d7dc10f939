#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tillerkit/base/Object.h"

// The strings of one locale of a string table, by string index. An index the
// locale has no string for is empty.
class LocaleSet : public Object {
public:
  LocaleSet() = default;

  // The string at the index, or none.
  std::optional<std::string> stringAtIndex(int index) const;
  // Stores the string at the index (not negative), growing as needed.
  void setStringAtIndex(const std::string& text, int index);

  std::vector<std::optional<std::string>> stringArray;
};
