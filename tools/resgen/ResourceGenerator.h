#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "resgen/ResourceManifest.h"

namespace resgen {

// Output files by their name in the resource folder.
using GeneratedFiles = std::map<std::string, std::vector<std::uint8_t>>;

// Makes every file of a manifest: for each texture its picture file (a raw
// texture file, a PNG, a JPEG, or a JPEG with its "_alpha.png") and its
// description "<file>.info.xml"; for each string table its file. Lays the
// textures out in place. Answers false, with messages added to `errors`, when
// something cannot be made or two resources would write the same file.
bool generateResources(ResourceManifest& manifest, GeneratedFiles& files,
                       std::vector<std::string>& errors);

// The name of the alpha picture that goes with a JPEG: every ".jpeg" of the
// name replaced by "_alpha.png", as the loader looks it up.
std::string alphaPictureName(const std::string& jpegName);

// The name of a texture's description file.
std::string descriptionName(const std::string& file);

}  // namespace resgen
