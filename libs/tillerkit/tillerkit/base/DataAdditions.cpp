/*
 * Decodes Base64 by collecting 6-bit values into groups of four, builds bounded file names from
 * identifiers, and tests whether a path exists. The functions share no state.
 */
#include "tillerkit/base/DataAdditions.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>

namespace {

// The 6-bit value of a Base64 character, or -1.
int base64Value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// The bytes of `count` (2 to 4) values of a group.
void appendGroup(const int v[4], int count, std::vector<uint8_t>& out) {
  // The values 19, 22, 5, 46 ("TWFu") give 76 | 1 = 77, 96 | 1 = 97 and 64 | 46 = 110.
  out.push_back(static_cast<uint8_t>((v[0] << 2) | (v[1] >> 4)));
  if (count >= 3) out.push_back(static_cast<uint8_t>(((v[1] & 15) << 4) | (v[2] >> 2)));
  if (count >= 4) out.push_back(static_cast<uint8_t>(((v[2] & 3) << 6) | v[3]));
}

}  // namespace

std::vector<uint8_t> base64DataFromString(std::string_view text) {
  std::vector<uint8_t> out;
  out.reserve(text.size() * 3 / 4);
  int group[4] = {0, 0, 0, 0};
  int pending = 0;
  for (unsigned char c : text) {
    if (c == '=') {
      // Two pending values give one byte and three give two; a single one holds only 6 bits, too
      // few for a byte.
      if (pending >= 2) appendGroup(group, pending, out);
      return out;
    }
    const int value = base64Value(c);
    if (value < 0) continue;
    group[pending++] = value;
    if (pending == 4) {
      appendGroup(group, 4, out);
      pending = 0;
    }
  }
  return out;
}

bool addSkipBackupAttribute(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

std::string safeFileName(std::string_view identifier) {
  constexpr std::size_t kMaxLength = 64;
  if (identifier.empty() || identifier.size() > kMaxLength) return "";
  const bool plain = std::all_of(identifier.begin(), identifier.end(), [](char c) {
    // The cast is needed because isalnum is undefined for negative char values.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  });
  if (plain) return std::string(identifier);
  static const char kDigits[] = "0123456789abcdef";
  // Two digits per byte, high half first: "a/b" becomes "x612f62".
  std::string hex = "x";
  for (unsigned char c : identifier) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  return hex;
}
