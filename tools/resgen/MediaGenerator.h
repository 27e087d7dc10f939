#pragma once

#include <string>
#include <vector>

#include "resgen/MediaManifest.h"
#include "resgen/ResourceGenerator.h"

namespace resgen {

// Adds the file of every sound (synthesised, then written as CAF or WAV)
// and every movie (encoded with FFmpeg) to `files`. Answers false, with
// messages added to `errors`, when something cannot be made or another
// resource already writes the same file.
bool generateMedia(const MediaManifest& media, GeneratedFiles& files,
                   std::vector<std::string>& errors);

}  // namespace resgen
