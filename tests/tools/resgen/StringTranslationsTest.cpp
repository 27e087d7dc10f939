// String tables whose other languages live in files of their own beside the
// manifest, merged into the table by string name.

#include "resgen/StringTranslations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "resgen/ManifestReader.h"
#include "resgen/StringTableFile.h"
#include "support/TempDir.h"

namespace {

// GoogleTest builds a new fixture for each test, so a test starts with an empty error list and a
// folder of its own. Within one test the reader is shared, and its errors add up from one read to
// the next.
class StringTranslationsTest : public ::testing::Test {
protected:
  void write(const std::string& name, const std::string& text) const {
    // An output stream does not create folders. Without this step a name such as "t/ru.xml" would
    // fail to open, and the text would be lost without a word.
    std::filesystem::create_directories(std::filesystem::path(folder_.file(name)).parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // read follows.
    std::ofstream(folder_.file(name)) << text;
  }

  void remove(const std::string& name) const { std::filesystem::remove(folder_.file(name)); }

  // Reads the manifest of one table with the given attributes and strings.
  resgen::ResourceManifest read(const std::string& attributes, const std::string& strings) {
    write("m.xml", "<manifest><strings file=\"s.xml\" " + attributes + ">" + strings +
                       "</strings></manifest>");
    resgen::ResourceManifest manifest;
    // The result of the read is dropped here, so a test has to look at errors() to learn whether
    // it went well.
    reader_.read(folder_.file("m.xml"), manifest);
    return manifest;
  }

  const std::vector<std::string>& errors() const { return reader_.errors(); }

private:
  TempDir folder_;
  resgen::ManifestReader reader_;
};

// A has only English and B has English and German, so with the locales en, ru and de the manifest
// alone leaves three gaps: A in ru and de, B in ru.
const char* const kTwoStrings =
    R"(<string name="A"><en>Play</en></string><string name="B"><en>Quit</en><de>Ende</de></string>)";

TEST_F(StringTranslationsTest, OtherLocalesComeFromTheirFilesAndTheFallbackFillsTheGaps) {
  write("t/ru.xml", R"(<texts locale="ru"><text name="A">Играть &amp; всё</text></texts>)");
  write("t/de.xml", R"(<texts locale="de"><!-- B is in the manifest --></texts>)");
  const resgen::ResourceManifest manifest =
      read(R"(locales="en,ru,de" translations="t" fallback="en")", kTwoStrings);
  ASSERT_TRUE(errors().empty()) << errors().front();
  const resgen::StringTableEntry& table = manifest.stringTables.at(0);
  // The Russian file closes one of the three gaps. The other two are still reported although a
  // fallback is set: filling happens in the written table and does not hide a missing translation.
  EXPECT_EQ(resgen::missingTexts(table),
            (std::vector<std::pair<std::string, std::string>>{{"A", "de"}, {"B", "ru"}}));
  // Languages follow the order of the locales attribute. A's German and B's Russian repeat the
  // English text, and the ampersand is escaped again on writing.
  EXPECT_EQ(resgen::writeStringTable(table),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<strings locales=\"en,ru,de\">\n"
            "  <string name=\"A\"><en>Play</en><ru>Играть &amp; всё</ru><de>Play</de></string>\n"
            "  <string name=\"B\"><en>Quit</en><ru>Quit</ru><de>Ende</de></string>\n"
            "</strings>\n");
}

// Without a fallback a missing text stays missing: that locale has no string there.
TEST_F(StringTranslationsTest, WithoutAFallbackAGapStaysInTheFile) {
  write("t/de.xml", R"(<texts locale="de"><text name="A">Spielen</text></texts>)");
  const resgen::ResourceManifest manifest =
      read(R"(locales="en,de" translations="t")", kTwoStrings);
  ASSERT_TRUE(errors().empty()) << errors().front();
  EXPECT_NE(resgen::writeStringTable(manifest.stringTables.at(0))
                .find("<string name=\"A\"><en>Play</en><de>Spielen</de></string>\n"
                      "  <string name=\"B\"><en>Quit</en><de>Ende</de></string>"),
            std::string::npos);
}

TEST_F(StringTranslationsTest, MistakesInTheFilesSayWhere) {
  // Each message is a part of the expected error. The unclosed file stops at "1: ", leaving the
  // parser's own wording open, and a null file stands for one that does not exist, which has no
  // line to name.
  const struct {
    const char* file;
    const char* message;
  } cases[] = {
      {R"(<texts locale="de"><text name="C">Neu</text></texts>)",
       "t/de.xml:1: the table has no string C"},
      {"<texts locale=\"de\">\n<text name=\"B\">Schluss</text></texts>",
       "t/de.xml:2: string B has two <de> texts"},
      {R"(<texts locale="de"><text name="A">a</text><text name="A">b</text></texts>)",
       "t/de.xml:1: two texts for A"},
      {R"(<texts locale="fr"></texts>)", R"(t/de.xml:1: the file must be <texts locale="de">)"},
      {R"(<texts locale="de"><text name="A"><b>a</b></text></texts>)",
       "t/de.xml:1: unexpected element <b>"},
      {R"(<texts locale="de"><text name="A">a</text>)", "t/de.xml:1: "},
      {nullptr, "t/de.xml: cannot be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    if (c.file != nullptr) {
      write("t/de.xml", c.file);
    } else {
      // The case before left its file behind, and the read would find that one instead of none.
      remove("t/de.xml");
    }
    // The reader still holds the errors of earlier cases, so only the growth counts: from 0 to 1
    // in the first case, from 6 to 7 in the last.
    const size_t before = errors().size();
    read(R"(locales="en,de" translations="t")", kTwoStrings);
    ASSERT_EQ(errors().size(), before + 1);
    EXPECT_NE(errors().back().find(c.message), std::string::npos) << errors().back();
  }
}

// The string has a text in both locales, so the error comes from the attribute alone, with no gap
// to fill.
TEST_F(StringTranslationsTest, TheFallbackMustBeOneOfTheTablesLocales) {
  read(R"(locales="en,de" fallback="fr")", R"(<string name="A"><en>a</en><de>b</de></string>)");
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_NE(errors()[0].find("the fallback locale fr is not among the table's locales"),
            std::string::npos);
}

}  // namespace
