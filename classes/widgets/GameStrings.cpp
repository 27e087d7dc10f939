/*
 * Looks up the game's texts and fills in their markers. A lookup that fails gives the word
 * "placeholder", which has no markers, so formatGameString then returns that word and drops the
 * values. Nothing but that constant word is kept between calls.
 */
#include "classes/widgets/GameStrings.h"

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/core/SharedObjects.h"

std::string gameString(StringID stringId) {
  static const std::string kPlaceholder = "placeholder";
  ResourceMgr* resources = SharedObjects::resourceMgr();
  if (resources == nullptr) {
    reportAssertion("no resource manager for string " + std::to_string(stringId));
    return kPlaceholder;
  }
  const std::optional<std::string> text = resources->getString(stringId);
  return text && !text->empty() ? *text : kPlaceholder;
}

std::string formatGameString(StringID stringId, const std::vector<std::string>& values) {
  return fillFormat(gameString(stringId), values);
}

std::string fillFormat(const std::string& format, const std::vector<std::string>& values) {
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    const char after = i + 1 < format.size() ? format[i + 1] : '\0';
    // A percent sign at the end, or before any other character, is copied as it stands: "50%"
    // stays "50%" and "%s" stays "%s".
    if (c != '%' || (after != 'd' && after != 'i' && after != '@' && after != '%')) {
      out += c;
      continue;
    }
    ++i;
    if (after == '%') {
      out += '%';
    } else if (next < values.size()) {
      out += values[next++];
    }
  }
  return out;
}
