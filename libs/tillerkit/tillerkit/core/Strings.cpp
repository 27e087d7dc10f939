/*
 * Builds one LocaleSet for each code listed on the root, then walks the root's children and files
 * each text under its locale at the child's position. The sets have to exist before the strings
 * are read, because readString reports and skips a text whose locale has no set.
 */
#include "tillerkit/core/Strings.h"

#include <vector>

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/XMLNode.h"
#include "tillerkit/core/CurrentLocale.h"
#include "tillerkit/core/ResourceDescription.h"

Strings::Strings(XMLNode* root) { parseXML(root); }

void Strings::parseXML(XMLNode* root) {
  if (root == nullptr || !root->hasAttr("locales")) {
    reportAssertion("String table without locales");
    return;
  }
  makeLocaleSets(root->stringAttr("locales"));
  if (locales.empty()) {
    return;
  }
  if (root->childCount() == 0) {
    reportAssertion("String table without strings");
    return;
  }
  for (int k = 0; k < root->childCount(); ++k) {
    readString(root->childAt(k), k);
  }
}

void Strings::makeLocaleSets(const std::string& localeList) {
  if (localeList.empty()) {
    reportAssertion("String table without locales");
    return;
  }
  const std::vector<std::string> codes = componentsSeparatedBy(localeList, ',');
  for (const std::string& code : codes) {
    Ref<LocaleSet> set = create<LocaleSet>();
    locales[code] = set;
    // "ru" alone makes ru the default, "en,ru,de" makes it en, and "ru,de" leaves it null. A
    // repeated "en" replaces the set in the map and moves this pointer along with it.
    if (codes.size() == 1 || code == "en") {
      defaultLocale = set.get();
    }
  }
}

void Strings::readString(XMLNode* stringNode, int index) {
  for (int i = 0; i < stringNode->childCount(); ++i) {
    XMLNode* localeNode = stringNode->childAt(i);
    auto it = locales.find(localeNode->name);
    if (it == locales.end()) {
      reportAssertion("String table entry of an unknown locale: " + localeNode->name);
      continue;
    }
    it->second->setStringAtIndex(localeNode->data.value_or(""), index);
  }
}

std::optional<std::string> Strings::getString(int index) const {
  // Once the current locale has a set, its answer is final: a string missing there is not looked
  // up in the default locale.
  if (locales.size() >= 2) {
    auto it = locales.find(currentLocale());
    if (it != locales.end()) {
      return it->second->stringAtIndex(index);
    }
  }
  if (defaultLocale == nullptr) {
    return std::nullopt;
  }
  return defaultLocale->stringAtIndex(index);
}

std::optional<std::string> Strings::getStringForLocale(int index, const std::string& locale) const {
  auto it = locales.find(locale);
  if (it == locales.end()) {
    return std::nullopt;
  }
  return it->second->stringAtIndex(index);
}
