// The game's entry point: reads the options and runs the game on the chosen
// device until the window is closed or the frame count is reached.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "classes/app/KVBApp.h"
#include "platform/LaunchOptions.h"
#include "platform/Paths.h"
#include "tillerkit/app/ApplicationHost.h"
#include "tillerkit/core/ResourceMgr.h"

namespace {

int run(const LaunchOptions& options) {
  if (!options.dataDir.empty()) {
    Paths::setDataDir(options.dataDir);
  }
  if (!options.resources.empty()) {
    ResourceMgr::setResourceFolder(options.resources);
  }
  ApplicationHost host(options);
  Ref<KVBApp> app = create<KVBApp>();
  return host.run(*app);
}

}  // namespace

int main(int argc, char** argv) {
  const ParsedLaunchOptions parsed =
      parseLaunchOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "gulpo: %s (see gulpo --help)\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(launchUsage().c_str(), stdout);
    return 0;
  }
  // An error nothing else caught ends the run as a failure.
  try {
    return run(parsed.options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gulpo: stopped by an unexpected error: %s\n", e.what());
    return 1;
  }
}
