/*
 * Loads the tutorial strings of the game's string table into a map from string name to pairs of
 * locale and text, then writes them into level layouts. The reading either fills the map or sets
 * the error that makes ready() false. Each text becomes one piece per locale at the same place,
 * and the pieces go to the layout in one call.
 */
#include "TutorialTexts.h"

#include <algorithm>

#include "resgen/ManifestReader.h"
#include "resgen/StringTranslations.h"

TutorialTexts TutorialTexts::read(const std::string& manifestFolder) {
  TutorialTexts result;
  resgen::ManifestReader reader;
  resgen::ResourceManifest manifest;
  reader.read(manifestFolder + "/game-strings.xml", manifest);
  if (!reader.errors().empty() || manifest.stringTables.empty()) {
    result.error_ =
        reader.errors().empty() ? "no string table in " + manifestFolder : reader.errors().front();
    return result;
  }
  const resgen::StringTableEntry& table = manifest.stringTables.front();
  for (const resgen::StringEntry& entry : table.strings) {
    if (entry.name.rfind("TUTORIAL_", 0) != 0) continue;
    for (const std::string& locale : table.locales) {
      // A locale without a text is passed over, so a string can have fewer copies than the table
      // has locales.
      if (const std::string* text = resgen::textIn(table, entry, locale)) {
        result.texts_[entry.name].emplace_back(locale, *text);
      }
    }
  }
  return result;
}

std::vector<std::pair<std::string, std::string>> TutorialTexts::texts(
    const std::string& name) const {
  const auto found = texts_.find(name);
  return found == texts_.end() ? std::vector<std::pair<std::string, std::string>>{} : found->second;
}

void TutorialTexts::add(LevelLayout& layout, const std::string& name, int x, int y, int width,
                        int special) const {
  std::vector<LevelLayout::Piece> copies;
  for (const auto& [locale, text] : texts(name)) {
    copies.push_back({"tutorialText",
                      x,
                      y,
                      {{"special", std::to_string(special)},
                       {"width", std::to_string(width)},
                       {"locale", locale},
                       {"text", text}}});
  }
  // For an unknown name the list is empty.
  layout.addBeforeCreature(copies);
}
