#pragma once

#include <map>
#include <optional>
#include <string>

#include "tillerkit/base/Object.h"
#include "tillerkit/core/LocaleSet.h"

class XMLNode;

// A loaded string table: the strings of several locales side by side, by
// index. The file's root element lists its locale codes in "locales"
// ("en,ru,de"); each child of the root is one string (its position among the
// root's children is its index) and holds one child per locale, named by the
// locale code, whose text is the string in that locale.
class Strings : public Object {
public:
  // Fills the table from the root element of the file.
  explicit Strings(XMLNode* root);

  void parseXML(XMLNode* root);

  // The string at the index in the current locale. A table of one locale, or
  // one that lacks the current locale, answers from its default locale (the
  // single one, else "en"); none when the locale has no string there.
  std::optional<std::string> getString(int index) const;
  // The string at the index in that locale; none when the table lacks it.
  std::optional<std::string> getStringForLocale(int index, const std::string& locale) const;

  std::map<std::string, Ref<LocaleSet>> locales;
  // One of `locales`, or null when the table has several locales and no "en".
  LocaleSet* defaultLocale = nullptr;

private:
  void makeLocaleSets(const std::string& localeList);
  void readString(XMLNode* stringNode, int index);
};
