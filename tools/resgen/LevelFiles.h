#pragma once

#include <string>
#include <vector>

#include "resgen/ResourceGenerator.h"

namespace resgen {

// Adds the level files of `folder` to the files to write, byte for byte: each
// must be named "B_L.xml" with a box B from 1 to 17 and a level L from 1 to
// 25, parse as XML and hold the creature (a "target" element in one of the
// root's layers), the least the game plays. Answers false, with a message per
// file added to `errors`, when one is not such a level file.
bool addLevelFiles(const std::string& folder, GeneratedFiles& files,
                   std::vector<std::string>& errors);

}  // namespace resgen
