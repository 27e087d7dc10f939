/*
 * Merges per-locale translation files into a string table and answers which text a string has in a
 * locale. Each file is read whole and parsed by expat, whose callbacks collect the texts by name
 * in a TranslationParse; only then are they matched with the table's strings. Mistakes go to the
 * reporter and the work goes on, so one run can report several. The lookups scan a string's own
 * texts, and only textIn considers the fallback.
 */
#include "resgen/StringTranslations.h"

#include <expat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace resgen {

namespace {

// One locale's file: its texts by name, with the line each came from.
class TranslationParse {
public:
  TranslationParse(XML_Parser parser, const std::string& path, const std::string& locale,
                   const MistakeReporter& fail)
      : parser_(parser), path_(path), locale_(locale), fail_(fail) {}

  void start(const std::string& name, const XML_Char** pairs);
  void end() {
    --depth_;
    // Drops the white space between elements, which belongs to no text.
    current_ = nullptr;
  }
  void text(const std::string& chunk) {
    // Expat may hand over one text in several pieces, so they are appended.
    if (current_ != nullptr) current_->text += chunk;
  }
  void fail(const std::string& message) {
    fail_(path_ + ":" + std::to_string(XML_GetCurrentLineNumber(parser_)) + ": " + message);
  }

  struct Text {
    std::string text;
    int line = 0;
  };
  std::map<std::string, Text> texts;

private:
  static std::string attribute(const XML_Char** pairs, const std::string& name) {
    for (int i = 0; pairs[i] != nullptr; i += 2) {
      if (name == pairs[i]) return pairs[i + 1];
    }
    return "";
  }

  XML_Parser parser_;
  std::string path_;
  std::string locale_;
  const MistakeReporter& fail_;
  int depth_ = 0;
  // Points into `texts`; map entries stay in place when others are added.
  Text* current_ = nullptr;
};

void TranslationParse::start(const std::string& name, const XML_Char** pairs) {
  ++depth_;
  if (depth_ == 1) {
    if (name != "texts" || attribute(pairs, "locale") != locale_) {
      fail("the file must be <texts locale=\"" + locale_ + "\">");
    }
  } else if (name == "text" && depth_ == 2 && current_ == nullptr) {
    const std::string key = attribute(pairs, "name");
    // For a repeated name emplace keeps the first entry and its line; the mistake is reported, and
    // the later words replace the earlier ones.
    auto [at, added] =
        texts.emplace(key, Text{"", static_cast<int>(XML_GetCurrentLineNumber(parser_))});
    if (key.empty() || !added) {
      fail(key.empty() ? "a <text> needs a name" : "two texts for " + key);
    }
    current_ = &at->second;
    current_->text.clear();
  } else {
    fail("unexpected element <" + name + ">");
  }
}

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  static_cast<TranslationParse*>(data)->start(name, attributes);
}

void XMLCALL onEnd(void* data, const XML_Char*) { static_cast<TranslationParse*>(data)->end(); }

void XMLCALL onText(void* data, const XML_Char* text, int length) {
  static_cast<TranslationParse*>(data)->text(std::string(text, static_cast<size_t>(length)));
}

const std::string* ownText(const StringEntry& entry, const std::string& locale) {
  for (const auto& [known, text] : entry.texts) {
    if (known == locale) return &text;
  }
  return nullptr;
}

bool readFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  text = bytes.str();
  // False when the file did not open. An empty file counts as read, and the parser then reports
  // it.
  return static_cast<bool>(in);
}

void addLocale(StringTableEntry& table, const std::string& path, const std::string& locale,
               const MistakeReporter& fail) {
  std::string text;
  if (!readFile(path, text)) {
    fail(path + ": cannot be read");
    return;
  }
  XML_Parser parser = XML_ParserCreate("UTF-8");
  TranslationParse parse(parser, path, locale, fail);
  XML_SetUserData(parser, &parse);
  XML_SetElementHandler(parser, onStart, onEnd);
  XML_SetCharacterDataHandler(parser, onText);
  // The final 1 says that no more input follows, so an element left open is an error too. Texts
  // collected before an error are still merged below.
  if (XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_ERROR) {
    parse.fail(XML_ErrorString(XML_GetErrorCode(parser)));
  }
  XML_ParserFree(parser);
  std::map<std::string, StringEntry*> byName;
  // These pointers hold because the loop below adds texts to the strings but no strings to the
  // table.
  for (StringEntry& entry : table.strings) byName[entry.name] = &entry;
  for (const auto& [name, found] : parse.texts) {
    const auto entry = byName.find(name);
    const std::string where = path + ":" + std::to_string(found.line) + ": ";
    if (entry == byName.end()) {
      fail(where + "the table has no string " + name);
    } else if (ownText(*entry->second, locale) != nullptr) {
      fail(where + "string " + name + " has two <" + locale + "> texts");
    } else {
      entry->second->texts.emplace_back(locale, found.text);
    }
  }
}

}  // namespace

void addTranslations(StringTableEntry& table, const std::string& folder,
                     const MistakeReporter& fail) {
  // Starts at 1 because the first locale's texts are in the manifest.
  for (size_t i = 1; i < table.locales.size(); ++i) {
    const std::string& locale = table.locales[i];
    addLocale(table, (std::filesystem::path(folder) / (locale + ".xml")).string(), locale, fail);
  }
}

std::vector<std::pair<std::string, std::string>> missingTexts(const StringTableEntry& table) {
  std::vector<std::pair<std::string, std::string>> missing;
  for (const StringEntry& entry : table.strings) {
    if (entry.name.empty() && entry.texts.empty()) continue;  // a gap between indexes
    for (const std::string& locale : table.locales) {
      // Asks for the string's own text, so one covered by the fallback is still listed as missing.
      if (ownText(entry, locale) == nullptr) missing.emplace_back(entry.name, locale);
    }
  }
  return missing;
}

const std::string* textIn(const StringTableEntry& table, const StringEntry& entry,
                          const std::string& locale) {
  const std::string* own = ownText(entry, locale);
  // An own text that is empty still wins over the fallback, since only a null pointer counts as
  // none.
  return own != nullptr || table.fallback.empty() ? own : ownText(entry, table.fallback);
}

}  // namespace resgen
