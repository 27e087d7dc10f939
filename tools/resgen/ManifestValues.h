#pragma once

#include <optional>
#include <string>
#include <vector>

#include "resgen/ResourceManifest.h"

// The spellings of attribute values in a manifest. Each parser answers false
// for text it does not know and leaves the value alone.

namespace resgen {

// "true" or "false".
bool parseValue(const std::string& text, bool& value);
// A decimal integer, nothing else (no spaces, no trailing characters).
bool parseValue(const std::string& text, int& value);
bool parseValue(const std::string& text, std::optional<int>& value);
// "#rrggbb" or "#rrggbbaa".
bool parseValue(const std::string& text, Colour& value);
bool parseValue(const std::string& text, std::optional<Colour>& value);
// "RGBA8888", "RGB565", "RGBA4444", "RGB5A1", "A8", or the number 0 to 4.
bool parseValue(const std::string& text, PixelFormat& value);
// "png", "jpeg", "jpegAlpha", "raw".
bool parseValue(const std::string& text, FileFormat& value);
// "none", "rect", "roundrect", "circle", "ring", "triangle", "diamond",
// "star", "cross", "arrow".
bool parseValue(const std::string& text, Shape& value);

// The file format a file name suggests: ".png" a PNG, ".jpeg" or ".jpg" a
// plain JPEG, anything else a raw texture file.
FileFormat fileFormatOfName(const std::string& file);

// The items of a comma-separated list, without surrounding spaces; empty
// items are dropped.
std::vector<std::string> splitList(const std::string& text);

int bytesPerPixel(PixelFormat format);

}  // namespace resgen
