#include "tillerkit/base/UnicodeText.h"

#include <cstdint>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The length of the sequence a lead byte starts (0 for a byte that cannot lead).
int sequenceLength(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The code point of a sequence of `length` bytes at `p`, or U+FFFD when the
// continuation bytes, an overlong form or a surrogate make it invalid.
char32_t decodeSequence(const std::uint8_t* p, int length) {
  static constexpr char32_t kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  char32_t c = p[0] & kLeadMask[length];
  for (int k = 1; k < length; ++k) {
    if ((p[k] & 0xC0) != 0x80) return kReplacement;
    c = (c << 6) | (p[k] & 0x3F);
  }
  const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
  return (c < kSmallest[length] || c > 0x10FFFF || surrogate) ? kReplacement : c;
}

}  // namespace

std::u32string toCodePoints(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
  const size_t n = utf8.size();
  size_t i = 0;
  while (i < n) {
    const int length = sequenceLength(bytes[i]);
    if (length == 0 || i + length > n) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    const char32_t c = decodeSequence(bytes + i, length);
    // A broken sequence gives up only its lead byte, so the bytes after it
    // are read again as possible leads.
    i += (c == kReplacement && length > 1) ? 1 : length;
    out.push_back(c);
  }
  return out;
}

std::string toUtf8(char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
  std::string out;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
  return out;
}

std::string toUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) out += toUtf8(c);
  return out;
}
