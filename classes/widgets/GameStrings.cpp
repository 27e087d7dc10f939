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
