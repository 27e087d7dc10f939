#pragma once

#include <string>
#include <string_view>

// Conversions between the program's UTF-8 strings and the code points that
// fonts and text layout work with. A character outside the basic plane is one
// code point, never two halves. Bytes that are not valid UTF-8 become
// U+FFFD, one per bad byte, so that bad input never stops a layout.
std::u32string toCodePoints(std::string_view utf8);
std::string toUtf8(std::u32string_view text);
std::string toUtf8(char32_t c);
