#pragma once

#include <string>

#include "resgen/ResourceManifest.h"

namespace resgen {

// The string table file the string loader reads: a root <strings> with the
// table's "locales", then one <string> per entry in manifest order (its
// position is the string's index; the name attribute is for readers only),
// holding one element per locale it has a text for, in the table's locale
// order. A locale without a text for an entry is left out of the file too
// (that locale then has no string at that index), unless the table names a
// fallback locale, whose text it then gets.
std::string writeStringTable(const StringTableEntry& table);

}  // namespace resgen
