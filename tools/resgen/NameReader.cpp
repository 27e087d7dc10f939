/*
 * Matches a name piece by piece from the front; a refused piece leaves the rest of the name
 * unchanged.
 */
#include "resgen/NameReader.h"

namespace resgen {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

size_t leadingDigits(std::string_view text) {
  size_t count = 0;
  while (count < text.size() && isDigit(text[count])) ++count;
  return count;
}

}  // namespace

bool NameReader::text(std::string_view text) {
  if (!rest_.starts_with(text)) return false;
  rest_.remove_prefix(text.size());
  return true;
}

bool NameReader::digits(size_t least, size_t most) {
  // Counts the whole run of digits, so digits(2, 4) refuses "12345" and does not take its first
  // four.
  const size_t count = leadingDigits(rest_);
  if (count < least || count > most) return false;
  rest_.remove_prefix(count);
  return true;
}

bool NameReader::number(int least, int most) {
  // "0" passes when in range, "07" does not; number(1, 12) on "12.png" leaves ".png".
  const size_t count = leadingDigits(rest_);
  // Nine digits at most keep the value inside an int.
  if (count == 0 || count > 9 || (count > 1 && rest_[0] == '0')) return false;
  int value = 0;
  for (size_t i = 0; i < count; ++i) value = value * 10 + (rest_[i] - '0');
  if (value < least || value > most) return false;
  rest_.remove_prefix(count);
  return true;
}

}  // namespace resgen
