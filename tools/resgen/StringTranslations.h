#pragma once

#include <string>
#include <utility>
#include <vector>

#include "resgen/MediaManifest.h"
#include "resgen/ResourceManifest.h"

namespace resgen {

// The texts of a string table in one locale can live in a file of their own,
// FOLDER/LOCALE.xml beside the manifest, keyed by the strings' names:
//   <texts locale="ru">
//     <text name="PLAY">Играть</text> ...
//   </texts>
// so that a new string, added to the manifest in the table's first locale,
// and the texts of the other locales are edited in different files.
//
// Adds the texts of every locale of the table but the first from its folder
// to the strings of those names. A missing file, a name the table lacks, a
// text given twice or a wrong "locale" is a mistake reported to `fail`.
void addTranslations(StringTableEntry& table, const std::string& folder,
                     const MistakeReporter& fail);

// The strings of the table without a text in some locale of the table, as
// (name, locale) pairs in table order; the empty places between the indexes
// of a table are not strings.
std::vector<std::pair<std::string, std::string>> missingTexts(const StringTableEntry& table);

// The text of the string in the locale; the table's fallback locale's text
// when it has none there and the table names one; null when neither exists.
const std::string* textIn(const StringTableEntry& table, const StringEntry& entry,
                          const std::string& locale);

}  // namespace resgen
