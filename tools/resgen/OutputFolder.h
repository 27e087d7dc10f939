#pragma once

#include <string>
#include <vector>

#include "resgen/ResourceGenerator.h"

namespace resgen {

// Writes the files into `folder` (made when missing, like any subfolder a
// name holds). A file whose bytes are already there is left untouched, so its
// time stamp does not wake up whatever depends on it; the others are written
// to a temporary name and renamed, so a reader never sees half a file. Files
// already in the folder that are not in `files` stay. Answers false, with
// messages added to `errors`, when something cannot be written.
bool writeFiles(const std::string& folder, const GeneratedFiles& files,
                std::vector<std::string>& errors);

// Removes every file under `folder` that is not in `files` (left over from
// an earlier run whose manifests made more), so the folder holds exactly
// what the manifests make. Answers false, with messages added to `errors`,
// when one cannot be removed.
bool removeOtherFiles(const std::string& folder, const GeneratedFiles& files,
                      std::vector<std::string>& errors);

}  // namespace resgen
