// The game's entry point: reads the options and runs the game on the chosen
// device until the window is closed or the frame count is reached.
//
// Whatever stops a run stops it before it writes anything: the screenshot's
// folder and the resources are checked before a window opens, the window opens before the data
// folder is touched, and the data folder is held (one program at a time) and its saved preferences
// read before the game starts.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "classes/app/KVBApp.h"
#include "classes/resources/KVBResourceMgr.h"
#include "platform/DataFolderLock.h"
#include "platform/LaunchOptions.h"
#include "platform/MemoryPolicy.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "tillerkit/app/ApplicationHost.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/support/PicturesAhead.h"

namespace {

int stop(const std::string& problem) {
  std::fprintf(stderr, "gulpo: %s\n", problem.c_str());
  return 1;
}

// A screenshot that could not be written is refused before any frame runs.
std::string screenshotProblem(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::error_code error;
  if (path.empty() || folder.empty() || std::filesystem::is_directory(folder, error)) {
    return "";
  }
  return "cannot write the screenshot " + path + ": there is no folder " + folder.string();
}

int run(const LaunchOptions& options) {
  const std::string screenshot = screenshotProblem(options.screenshot);
  if (!screenshot.empty()) {
    return stop(screenshot);
  }
  if (!options.resources.empty()) {
    ResourceMgr::setResourceFolder(options.resources);
  }
  const std::string resources = KVBResourceMgr::checkResourceFolder(ResourceMgr::resourceFolder());
  if (!resources.empty()) {
    return stop(resources + " (see --resources)");
  }
  ApplicationHost host(options);
  // The start-up screen's pictures (its first frame's, then those of the
  // menu it loads) decode while the sound output and the window open.
  const PicturesAhead startupPictures(KVBResourceMgr::startupPictureFiles(host.device()));
  host.openSoundOutput();
  if (!host.openWindow()) {
    std::fprintf(stderr, "%s\n", host.launchError().c_str());
    return 1;
  }
  if (!options.dataDir.empty()) {
    Paths::setDataDir(options.dataDir);
  }
  std::string problem;
  const std::unique_ptr<DataFolderLock> dataFolder =
      DataFolderLock::acquire(Paths::chosenDataDir(), problem);
  if (!dataFolder) {
    return stop(problem);
  }
  // Progress that cannot be read must not be replaced by a new game's.
  const UserDefaults& preferences = UserDefaults::standardUserDefaults();
  if (!preferences.canSave()) {
    return stop(preferences.loadProblem() + "; stopping without saving anything");
  }
  // A replay that stops before its level's outcome has not won.
  if (!options.replay.empty()) host.setExitStatus(1);
  Ref<KVBApp> app = create<KVBApp>();
  return host.run(*app);
}

}  // namespace

int main(int argc, char** argv) {
  keepOneHeapForAllThreads();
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
