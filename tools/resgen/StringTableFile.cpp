/*
 * Writes a string table as XML, taking each text through textIn so that the fallback locale fills
 * the gaps.
 */
#include "resgen/StringTableFile.h"

#include "resgen/StringTranslations.h"
#include "resgen/XmlEscape.h"

namespace resgen {

std::string writeStringTable(const StringTableEntry& table) {
  std::string locales;
  for (size_t i = 0; i < table.locales.size(); ++i) {
    locales += (i == 0 ? "" : ",") + table.locales[i];
  }
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<strings locales=\"" +
                     escapeXml(locales) + "\">\n";
  for (const StringEntry& entry : table.strings) {
    text += "  <string name=\"" + escapeXml(entry.name) + "\">";
    for (const std::string& locale : table.locales) {
      if (const std::string* words = textIn(table, entry, locale)) {
        // The locale becomes an element name unescaped, so it must be a valid XML name; only the
        // text is escaped.
        text += "<" + locale + ">" + escapeXml(*words) + "</" + locale + ">";
      }
    }
    text += "</string>\n";
  }
  return text + "</strings>\n";
}

}  // namespace resgen
