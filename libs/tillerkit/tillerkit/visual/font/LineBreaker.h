#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

class FontGeneric;

// A line of a text: its characters from `start` up to, not including, `end`
// (a break character belongs to neither line).
struct LineBounds {
  std::size_t start = 0;
  std::size_t end = 0;
};

// The lines of a text at a wrap width, measured in `font`: the one rule by
// which the game breaks every text into lines, for the text elements and for
// the textures of strings alike. Newlines always break; a word that does not
// fit goes to the next line, unless the line holds no break opportunity yet
// (then, with wrapLongWords, the word breaks after the letter that overflows;
// else it stays whole, wider than the width). See LineBreaker.cpp.
std::vector<LineBounds> breakLines(FontGeneric& font, std::u32string_view text, float wrapWidth,
                                   bool wrapLongWords);
