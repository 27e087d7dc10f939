/*
 * Stores optional strings in a vector by index, where reading outside the range answers none and
 * writing past the end grows it.
 */
#include "tillerkit/core/LocaleSet.h"

#include "tillerkit/base/Diagnostics.h"

std::optional<std::string> LocaleSet::stringAtIndex(int index) const {
  if (index < 0 || index >= static_cast<int>(stringArray.size())) {
    return std::nullopt;
  }
  return stringArray[static_cast<size_t>(index)];
}

void LocaleSet::setStringAtIndex(const std::string& text, int index) {
  if (index < 0) {
    reportAssertion();
    return;
  }
  if (index >= static_cast<int>(stringArray.size())) {
    // Index 5 on an empty set makes six slots, the first five without a string.
    stringArray.resize(static_cast<size_t>(index) + 1);
  }
  stringArray[static_cast<size_t>(index)] = text;
}
