#pragma once

#include <string>
#include <vector>

#include "resgen/ResourceGenerator.h"

namespace resgen {

// Adds the recorded hint files of `folder` and of its subfolder "5" (the tall
// screen's) to the files to write, byte for byte, under the same names ("5/"
// before those of the subfolder): each must be named
// "hint_pBB_lLL_S.dat" (or "..._candy.dat", "..._lamp.dat") with S the
// scale as "%f" and hold a binary property list. A missing folder adds
// nothing. Answers false, with a message per file added to `errors`, when one
// is not such a hint file.
bool addHintFiles(const std::string& folder, GeneratedFiles& files,
                  std::vector<std::string>& errors);

}  // namespace resgen
