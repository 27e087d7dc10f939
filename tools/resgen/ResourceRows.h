#pragma once

#include <string>

#include "resgen/MediaManifest.h"
#include "resgen/ResourceManifest.h"

// Bookkeeping for manifests that describe rows of the game's resource table.

namespace resgen {

// Notes the resource ids an element gives ("id" or "hdId": one id or a
// comma list); an id that is not a number, or that an earlier element
// already gave, is a mistake.
void noteResourceIds(const std::string& list, ResourceManifest& into, const MistakeReporter& fail);

// Makes the next string of the table land at the string index `index` (a
// string's index is its position in the table): the positions before it
// that no string took are filled with strings without texts. An index at or
// below a position already taken is a mistake.
void placeNextStringAt(const std::string& index, StringTableEntry& table,
                       const MistakeReporter& fail);

}  // namespace resgen
