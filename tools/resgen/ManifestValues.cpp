/*
 * Turns the manifest's attribute texts into typed values. The parseValue overloads share one
 * contract: they answer true and store the value when the whole text is valid, and otherwise
 * answer false and leave the target untouched, so a default set by the caller survives a bad text.
 * Enumerations go through a shared name table lookup, numbers and colours through std::from_chars.
 * Helpers for file endings, comma lists and pixel sizes complete the set.
 */
#include "resgen/ManifestValues.h"

#include <array>
#include <charconv>
#include <utility>

namespace resgen {

namespace {

// The match is exact, including upper and lower case. Two names may stand for the same value, as
// the pixel formats below use.
template <typename T, size_t N>
bool parseName(const std::string& text, const std::array<std::pair<const char*, T>, N>& names,
               T& value) {
  for (const auto& [name, named] : names) {
    if (text == name) {
      value = named;
      return true;
    }
  }
  return false;
}

// The caller must make sure that two characters exist at `at`. from_chars stops at the first
// character that is no hex digit, so "1g" parses as 1 but ends one short and is refused.
bool parseHexByte(const std::string& text, size_t at, std::uint8_t& value) {
  unsigned parsed = 0;
  const char* first = text.data() + at;
  const auto [end, error] = std::from_chars(first, first + 2, parsed, 16);
  if (error != std::errc() || end != first + 2) {
    return false;
  }
  value = static_cast<std::uint8_t>(parsed);
  return true;
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

bool parseValue(const std::string& text, bool& value) {
  if (text != "true" && text != "false") {
    return false;
  }
  value = text == "true";
  return true;
}

bool parseValue(const std::string& text, int& value) {
  int parsed = 0;
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data(), last, parsed);
  // Comparing `end` with `last` refuses trailing characters such as "12px". A number too large for
  // int comes back as an error, and from_chars accepts a leading minus but no plus.
  if (text.empty() || error != std::errc() || end != last) {
    return false;
  }
  value = parsed;
  return true;
}

bool parseValue(const std::string& text, std::optional<int>& value) {
  int parsed = 0;
  if (!parseValue(text, parsed)) {
    return false;
  }
  value = parsed;
  return true;
}

bool parseValue(const std::string& text, Colour& value) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
    return false;
  }
  // Seven characters leave the alpha at Colour's own default, nine set it: "#FF800080" gives 255,
  // 128, 0 and alpha 128.
  Colour parsed;
  bool ok = parseHexByte(text, 1, parsed.r) && parseHexByte(text, 3, parsed.g) &&
            parseHexByte(text, 5, parsed.b);
  if (ok && text.size() == 9) {
    ok = parseHexByte(text, 7, parsed.a);
  }
  if (ok) {
    value = parsed;
  }
  return ok;
}

bool parseValue(const std::string& text, std::optional<Colour>& value) {
  Colour parsed;
  if (!parseValue(text, parsed)) {
    return false;
  }
  value = parsed;
  return true;
}

bool parseValue(const std::string& text, PixelFormat& value) {
  static constexpr std::array<std::pair<const char*, PixelFormat>, 10> names{{
      {"RGBA8888", PixelFormat::RGBA8888},
      {"RGB565", PixelFormat::RGB565},
      {"RGBA4444", PixelFormat::RGBA4444},
      {"RGB5A1", PixelFormat::RGB5A1},
      {"A8", PixelFormat::A8},
      {"0", PixelFormat::RGBA8888},
      {"1", PixelFormat::RGB565},
      {"2", PixelFormat::RGBA4444},
      {"3", PixelFormat::RGB5A1},
      {"4", PixelFormat::A8},
  }};
  return parseName(text, names, value);
}

bool parseValue(const std::string& text, FileFormat& value) {
  static constexpr std::array<std::pair<const char*, FileFormat>, 4> names{{
      {"png", FileFormat::Png},
      {"jpeg", FileFormat::Jpeg},
      {"jpegAlpha", FileFormat::JpegWithAlpha},
      {"raw", FileFormat::Raw},
  }};
  return parseName(text, names, value);
}

bool parseValue(const std::string& text, Shape& value) {
  static constexpr std::array<std::pair<const char*, Shape>, 10> names{{
      {"none", Shape::None},
      {"rect", Shape::Rect},
      {"roundrect", Shape::RoundRect},
      {"circle", Shape::Circle},
      {"ring", Shape::Ring},
      {"triangle", Shape::Triangle},
      {"diamond", Shape::Diamond},
      {"star", Shape::Star},
      {"cross", Shape::Cross},
      {"arrow", Shape::Arrow},
  }};
  return parseName(text, names, value);
}

// Case matters, and any other ending, or none, counts as Raw. JpegWithAlpha cannot come from a
// name; it has to be asked for with the fileFormat attribute.
FileFormat fileFormatOfName(const std::string& file) {
  if (endsWith(file, ".png")) {
    return FileFormat::Png;
  }
  if (endsWith(file, ".jpeg") || endsWith(file, ".jpg")) {
    return FileFormat::Jpeg;
  }
  return FileFormat::Raw;
}

std::vector<std::string> splitList(const std::string& text) {
  std::vector<std::string> items;
  size_t start = 0;
  // With <= an empty rest after the last comma still gets a pass, and setting start past the end
  // then stops the loop. Empty items are dropped: "en, ru,,fr " gives en, ru and fr. Only spaces
  // are trimmed, not tabs.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) {
      comma = text.size();
    }
    const std::string item = text.substr(start, comma - start);
    const size_t first = item.find_first_not_of(' ');
    if (first != std::string::npos) {
      items.push_back(item.substr(first, item.find_last_not_of(' ') - first + 1));
    }
    start = comma + 1;
  }
  return items;
}

int bytesPerPixel(PixelFormat format) {
  switch (format) {
    case PixelFormat::RGBA8888:
      return 4;
    case PixelFormat::A8:
      return 1;
    // Covers the 16-bit formats RGB565, RGBA4444 and RGB5A1. A newly added format would land here
    // too, so one of another size needs its own case.
    default:
      return 2;
  }
}

}  // namespace resgen
