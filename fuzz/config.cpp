// The configuration feed (XML): its signature checked on the text as it came,
// then the document handed to the game's client of it (the daily gift), as
// the feed's manager hands a signed one. The input need not be signed: the
// handling after the check is what a signing server controls.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "banners/ServerConfigManager.h"
#include "classes/progress/DailyRewardServerConfig.h"
#include "platform/Paths.h"
#include "tillerkit/base/XMLDocument.h"

namespace {

// A data folder of the run's own for the preferences the client keeps.
struct DataFolder {
  DataFolder() {
    std::string made = (std::filesystem::temp_directory_path() / "gulpo-fuzz-XXXXXX").string();
    if (mkdtemp(made.data()) == nullptr) std::abort();
    path = made;
    Paths::setDataDir(path);
  }
  ~DataFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static DataFolder folder;
  static Ref<ServerConfigManager> manager = [] {
    Ref<ServerConfigManager> made = create<ServerConfigManager>();
    made->addDelegate(&DailyRewardServerConfig::instance());
    return made;
  }();
  const std::string text(reinterpret_cast<const char*>(data), size);
  ServerConfigManager::isDataValid(text);
  Ref<XMLDocument> document = create<XMLDocument>();
  document->parseData(text);
  if (XMLNode* root = document->root(); root != nullptr && !document->hasErrors()) {
    manager->notifyDelegates(root);
  }
  return 0;
}
