/*
 * Reads resource ids and string positions from manifest text, reporting bad values through `fail`.
 */
#include "resgen/ResourceRows.h"

#include "resgen/ManifestValues.h"

namespace resgen {

void noteResourceIds(const std::string& list, ResourceManifest& into, const MistakeReporter& fail) {
  for (const std::string& item : splitList(list)) {
    int id = -1;
    if (!parseValue(item, id) || id < 0) {
      fail("bad resource id \"" + item + "\"");
    } else if (!into.resourceIds.insert(id).second) {
      fail("resource id " + item + " is given twice");
    }
  }
}

void placeNextStringAt(const std::string& index, StringTableEntry& table,
                       const MistakeReporter& fail) {
  int position = -1;
  if (!parseValue(index, position) || position < static_cast<int>(table.strings.size())) {
    fail("string index \"" + index + "\" is not after the strings before it");
    return;
  }
  // With 3 strings, index 5 appends two empty entries so the next string added lands at 5; index 3
  // changes nothing.
  table.strings.resize(static_cast<size_t>(position));
}

}  // namespace resgen
