/*
 * Fills a FontEntry from a <font> element, asking for one attribute at a time through a lookup
 * function. An absent attribute leaves the entry's field as the caller passed it, so defaults live
 * in the entry and not here. A mistake is handed to the fail callback and reading goes on, so one
 * call can report several. The checks for required values look at the entry after reading, which
 * lets a default satisfy them.
 */
#include "resgen/FontManifest.h"

#include <charconv>

#include "resgen/ManifestValues.h"

namespace resgen {

namespace {

// The type of the field picks how parseValue reads the text, so one helper serves numbers, colours
// and formats alike. A null answer from the lookup is not a mistake.
template <typename T>
void readAttribute(const std::function<const std::string*(const std::string&)>& find,
                   const char* name, T& value,
                   const std::function<void(const std::string&)>& fail) {
  const std::string* text = find(name);
  if (text != nullptr && !parseValue(*text, value)) {
    fail(std::string("bad value \"") + *text + "\" for " + name);
  }
}

// "AV:-2,To:-1": two characters, a colon, an integer.
void readKerning(const std::string& text, FontEntry& font,
                 const std::function<void(const std::string&)>& fail) {
  for (const std::string& item : splitList(text)) {
    // The last colon separates the advance, so a colon can itself be part of a pair: "A::-1" gives
    // the pair "A:" and -1. A colon at the very start would leave no pair and is refused.
    const size_t colon = item.rfind(':');
    int advance = 0;
    if (colon == std::string::npos || colon == 0 || !parseValue(item.substr(colon + 1), advance)) {
      fail("bad kerning pair \"" + item + "\"");
      continue;
    }
    font.kerning.emplace_back(item.substr(0, colon), advance);
  }
}

void readScales(const std::string& text, FontEntry& font,
                const std::function<void(const std::string&)>& fail) {
  // A given list replaces the scales the entry already held. Bad items are reported and skipped,
  // while the good ones stay in the order written, repeats included.
  font.scales.clear();
  for (const std::string& item : splitList(text)) {
    int scale = 0;
    if (!parseValue(item, scale) || (scale != 1 && scale != 2 && scale != 4)) {
      fail("bad scale \"" + item + "\" (1, 2 or 4)");
      continue;
    }
    font.scales.push_back(scale);
  }
}

}  // namespace

// Only the last dot counts as the start of the extension: "a.b.png" at scale 2 becomes
// "a.b_hd.png". A name without a dot gets the suffix at its end.
std::string fontFileForScale(const std::string& file, int scale) {
  if (scale == 1) return file;
  const std::string suffix = scale == 2 ? "_hd" : "_" + std::to_string(scale) + "x";
  const size_t dot = file.rfind('.');
  return dot == std::string::npos ? file + suffix : file.substr(0, dot) + suffix + file.substr(dot);
}

void readFontEntry(const std::function<const std::string*(const std::string&)>& find,
                   FontEntry& font, const std::function<void(const std::string&)>& fail) {
  if (const std::string* file = find("file")) font.file = *file;
  if (font.file.empty()) fail("<font> needs a file name");
  if (const std::string* chars = find("chars")) font.chars = *chars;
  if (font.chars.empty() || font.chars.find(' ') != std::string::npos) {
    fail("<font> needs its characters, without a space (a space advances by \"space\")");
  }
  if (const std::string* faces = find("faces")) font.faces = *faces;
  if (const std::string* table = find("textsOf")) font.textsOf = *table;
  if (const std::string* below = find("textsBelow")) {
    unsigned long code = 0;
    // from_chars stops at the first character that is not a hex digit, so the end is checked too:
    // "3000" gives 0x3000, while "30g0" and "0x3000" stop early and are reported.
    const auto [end, error] =
        std::from_chars(below->data(), below->data() + below->size(), code, 16);
    if (error != std::errc() || end != below->data() + below->size() || code == 0) {
      fail("bad value \"" + *below + "\" for textsBelow (a code point in hex)");
    }
    font.textsBelow = static_cast<char32_t>(code);
  }
  if (const std::string* scales = find("scales")) readScales(*scales, font, fail);
  if (const std::string* kerning = find("kerning")) readKerning(*kerning, font, fail);
  readAttribute(find, "size", font.size, fail);
  readAttribute(find, "top", font.top, fail);
  readAttribute(find, "height", font.height, fail);
  readAttribute(find, "margin", font.margin, fail);
  readAttribute(find, "charoff", font.charOffset, fail);
  readAttribute(find, "lineoff", font.lineOffset, fail);
  readAttribute(find, "space", font.spaceWidth, fail);
  readAttribute(find, "color", font.color, fail);
  readAttribute(find, "outline", font.outline, fail);
  readAttribute(find, "stroke", font.stroke, fail);
  readAttribute(find, "outlineY", font.outlineY, fail);
  readAttribute(find, "format", font.format, fail);
  readAttribute(find, "filter", font.filter, fail);
  readAttribute(find, "padding", font.padding, fail);
  readAttribute(find, "maxRowWidth", font.maxRowWidth, fail);
  // Must come after the reads above, since it judges the final values, whether they were given or
  // were already in the entry.
  if (font.size <= 0 || font.height <= 0) fail("<font> needs a size and a height above 0");
}

}  // namespace resgen
