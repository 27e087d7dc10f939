#include "tillerkit/core/Strings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/XMLDocument.h"
#include "tillerkit/core/ApplicationSettings.h"
#include "tillerkit/core/CurrentLocale.h"
#include "tillerkit/core/SharedObjects.h"

namespace {

// Sets the current locale for one test and puts "en" back.
class ScopedLocale {
public:
  explicit ScopedLocale(const std::string& code) { setCurrentLocale(code); }
  ~ScopedLocale() { setCurrentLocale("en"); }
};

Ref<Strings> parseTable(const std::string& xml) {
  Ref<XMLDocument> document = create<XMLDocument>();
  document->parseData(xml);
  return create<Strings>(document->root());
}

const char* kEnglishRussian =
    "<strings locales='en,ru'>"
    "<s><en>Play</en><ru>Играть</ru></s>"
    "<s><en>Options</en></s>"
    "<x><ru>Только</ru><en>Only</en></x>"
    "</strings>";

const char* kFrenchOnly = "<t locales='fr'><s><fr>Jouer</fr></s></t>";

const char* kNoEnglish = "<t locales='de,ru'><s><de>Spielen</de><ru>Играть</ru></s></t>";

TEST(Strings, AnswersInTheCurrentLocaleWithItsFallbacks) {
  struct Case {
    const char* table;
    const char* locale;
    int index;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {kEnglishRussian, "ru", 0, "Играть"},
      {kEnglishRussian, "de", 0, "Play"},  // not in the table: the English default
      {kEnglishRussian, "en", 0, "Play"},
      {kEnglishRussian, "ru", 1, std::nullopt},  // no Russian child: no fallback to English
      {kEnglishRussian, "en", 2, "Only"},        // index = position among the root's children
      {kEnglishRussian, "ru", 3, std::nullopt},  // past the last string
      {kFrenchOnly, "ru", 0, "Jouer"},           // a single locale answers whatever is current
      {kFrenchOnly, "en", 0, "Jouer"},
      {kNoEnglish, "ru", 0, "Играть"},
      {kNoEnglish, "en", 0, std::nullopt},  // several locales and no "en": no default
  };
  for (const Case& c : cases) {
    ScopedLocale locale(c.locale);
    EXPECT_EQ(parseTable(c.table)->getString(c.index), c.expected)
        << c.table << " in " << c.locale << " at " << c.index;
  }
}

// The language button changes the settings' locale: every later lookup, in
// tables loaded before the change too, answers in the new language.
TEST(Strings, ALanguageChangeInTheSettingsChangesEveryLookupAtOnce) {
  Ref<ApplicationSettings> settings = create<ApplicationSettings>();
  settings->init();
  SharedObjects::installAppSettings(settings.get());
  Ref<Strings> table = parseTable(kEnglishRussian);
  EXPECT_EQ(table->getString(0), "Play");
  settings->setString(SETTING_LOCALE, "ru");
  EXPECT_EQ(table->getString(0), "Играть");
  setCurrentLocale("en");
  EXPECT_EQ(settings->getString(SETTING_LOCALE), "en") << "the settings hold the one locale";
  SharedObjects::installAppSettings(nullptr);
}

TEST(Strings, AnswersForAGivenLocale) {
  Ref<Strings> table = parseTable(kEnglishRussian);
  EXPECT_EQ(table->getStringForLocale(0, "ru"), "Играть");
  EXPECT_EQ(table->getStringForLocale(0, "de"), std::nullopt);
}

TEST(Strings, ReportsStructuralFaultsAndKeepsTheRest) {
  struct Case {
    const char* table;
    int reports;
  };
  const Case cases[] = {
      {"<t><s><en>a</en></s></t>", 1},                              // no "locales"
      {"<t locales=''><s><en>a</en></s></t>", 1},                   // an empty list
      {"<t locales='en'/>", 1},                                     // no strings
      {"<t locales='en'><s><en>a</en><fi>b</fi></s></t>", 1},       // an unknown locale
      {"<t locales='en,ru'><s><en>a</en><ru>b</ru></s></t>", 0},
  };
  for (const Case& c : cases) {
    AssertionCapture reports;
    parseTable(c.table);
    EXPECT_EQ(reports.count(), c.reports) << c.table;
  }
  AssertionCapture reports;
  EXPECT_EQ(parseTable("<t locales='en'><s><en>a</en><fi>b</fi></s></t>")->getString(0), "a");
}

}  // namespace
