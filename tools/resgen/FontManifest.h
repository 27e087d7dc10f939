#pragma once

#include <functional>
#include <string>
#include <vector>

#include "resgen/ResourceManifest.h"

namespace resgen {

// The file name of the atlas at a scale: the name itself at 1, "_hd" before
// the extension at 2, "_4x" at 4.
std::string fontFileForScale(const std::string& file, int scale);

// Reads a <font> element's attributes through `find` (which answers null for
// an attribute that is absent); mistakes go to `fail`.
void readFontEntry(const std::function<const std::string*(const std::string&)>& find,
                   FontEntry& font, const std::function<void(const std::string&)>& fail);

}  // namespace resgen
