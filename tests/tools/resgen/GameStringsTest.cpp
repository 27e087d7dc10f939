// The game's string table in every language it ships: each string has a real
// text in each, and each text keeps what the code fills in or reads.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "resgen/ManifestReader.h"
#include "resgen/StringTranslations.h"

namespace {

const std::vector<std::string> kLanguages = {"en", "ru", "de", "fr", "ko", "ja",
                                             "br", "es", "it", "nl", "zh"};

class GameStringsTest : public ::testing::Test {
protected:
  void SetUp() override {
    reader_.read(RESGEN_GAME_MANIFESTS "/game-strings.xml", manifest_);
    ASSERT_TRUE(reader_.errors().empty()) << reader_.errors().front();
    ASSERT_EQ(manifest_.stringTables.size(), 1u);
  }

  const resgen::StringTableEntry& table() const { return manifest_.stringTables.front(); }

private:
  resgen::ManifestReader reader_;
  resgen::ResourceManifest manifest_;
};

// What a text must keep in every language: the placeholders the code fills,
// in its order, and the rich text markup.
std::vector<std::string> fixedParts(const std::string& text) {
  std::vector<std::string> found;
  for (size_t at = 0; at < text.size();) {
    const std::string_view rest = std::string_view(text).substr(at);
    size_t length = 0;
    if (rest.size() >= 2 && rest[0] == '%' &&
        std::string_view("di@").find(rest[1]) != std::string_view::npos) {
      length = 2;
    } else if (rest.starts_with("[h]")) {
      length = 3;
    } else if (rest.starts_with("[/h]")) {
      length = 4;
    }
    if (length > 0) found.emplace_back(rest.substr(0, length));
    at += length > 0 ? length : 1;
  }
  return found;
}

TEST_F(GameStringsTest, TheTableShipsElevenLanguagesInTheLanguageButtonsOrder) {
  EXPECT_EQ(table().locales, kLanguages);
  EXPECT_EQ(table().fallback, "en");
}

// Lists every string that some language still lacks, with those languages:
// a new string gets its texts in game-strings/LOCALE.xml.
TEST_F(GameStringsTest, EveryStringHasATextInEveryLanguage) {
  std::map<std::string, std::string> lacking;
  for (const auto& [name, locale] : resgen::missingTexts(table())) {
    lacking[name] += " " + locale;
  }
  for (const auto& [name, locales] : lacking) {
    ADD_FAILURE() << name << " has no text in:" << locales;
  }
}

TEST_F(GameStringsTest, TextsAreRealAndKeepTheirPlaceholdersAndMarkup) {
  for (const resgen::StringEntry& entry : table().strings) {
    if (entry.name.empty()) continue;  // an index the game does not use
    const std::string* english = resgen::textIn(table(), entry, "en");
    ASSERT_NE(english, nullptr) << entry.name;
    for (const auto& [locale, text] : entry.texts) {
      SCOPED_TRACE(entry.name + " <" + locale + ">");
      EXPECT_NE(text.find_first_not_of(" \t\n"), std::string::npos);
      EXPECT_EQ(text.find("placeholder"), std::string::npos);
      EXPECT_EQ(fixedParts(text), fixedParts(*english)) << text;
    }
  }
}

}  // namespace
