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
// the textures of strings alike. Lines break between words (in Japanese
// between phrases) and are filled greedily, then each paragraph's last two
// lines are balanced; newlines always break. A word wider than the width
// breaks after the letter that overflows with wrapLongWords, else it stays
// whole, wider than the width. LineBreaker.cpp gives the rule in full.
std::vector<LineBounds> breakLines(FontGeneric& font, std::u32string_view text, float wrapWidth,
                                   bool wrapLongWords);
