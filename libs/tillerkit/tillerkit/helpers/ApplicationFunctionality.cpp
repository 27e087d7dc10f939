#include "tillerkit/helpers/ApplicationFunctionality.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <ctime>
#include <thread>

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/PngWriter.h"
#include "tillerkit/core/Alerts.h"
#include "tillerkit/core/SharedObjects.h"
#include "tillerkit/core/SuspendState.h"
#include "tillerkit/helpers/ApplicationInfo.h"
#include "tillerkit/net/URLUtils.h"

extern char** environ;

StringID OPEN_URL_FAILURE_STRING_ID = -1;

namespace {

bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// "<folder>/share-<local date and time>[-n]<extension>", a name not taken yet.
std::string freeExportPath(const std::string& folder, const std::string& extension) {
  char stamp[32];
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = folder + "/share-" + stamp;
  std::string path = base + extension;
  for (int n = 1; exists(path); ++n) {
    path = base + "-" + std::to_string(n) + extension;
  }
  return path;
}

bool exportItem(const ShareItem& item, const std::string& folder) {
  if (const auto* text = std::get_if<std::string>(&item)) {
    std::string error;
    if (AtomicFile::write(freeExportPath(folder, ".txt"), *text, 0644, &error)) return true;
    Log::warning("cannot export a text: " + error);
    return false;
  }
  return writePng(freeExportPath(folder, ".png"), std::get<RgbaImage>(item));
}

// Starts the URL opener; the child is reaped in the background so that it
// leaves no zombie process behind.
bool spawnOpener(const std::string& url) {
  const std::string& opener = applicationInfo().urlOpener;
  std::string program = opener;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (opener.empty() || posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
    return false;
  }
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

void showOpenFailure() {
  if (OPEN_URL_FAILURE_STRING_ID == -1) return;
  std::string text;
  if (applicationInfo().localizedString) {
    text = applicationInfo().localizedString(OPEN_URL_FAILURE_STRING_ID).value_or("");
  }
  presentAlert(AlertRequest{"", text, {"OK"}, 0, false, {}});
}

std::string storePageURL(const std::string& appId) {
  return applicationInfo().storeWebURL + "/app/id" + percentEncode(appId) + "?mt=8";
}

}  // namespace

void ApplicationFunctionality::showActivityViewExcludedActivityTypesOffsetSizeHandler(
    const std::vector<ShareItem>& items, const std::vector<std::string>& /*excludedActivityTypes*/,
    Vector /*offset*/, Vector /*size*/, const ShareCompletion& handler) {
  const SuspendState* state = SharedObjects::suspendState();
  if (state != nullptr && state->isSuspended()) return;
  const std::string folder = exportFolder();
  bool done = Paths::makeDirs(folder);
  for (const ShareItem& item : items) {
    done = done && exportItem(item, folder);
  }
  if (done) Log::info("shared " + std::to_string(items.size()) + " item(s) into " + folder);
  if (handler) handler("export", done);
}

bool ApplicationFunctionality::openURL(const std::string& url) {
  bool opened = false;
  if (!isWebURL(url)) {
    Log::warning("not opening " + urlForLog(url) + ": only http and https pages are opened");
  } else {
    opened = spawnOpener(url);
    if (!opened) Log::warning("cannot start " + applicationInfo().urlOpener + " to open a page");
  }
  if (!opened) showOpenFailure();
  return opened;
}

void ApplicationFunctionality::openApp(int appId) { openURL(storePageURL(std::to_string(appId))); }

void ApplicationFunctionality::openAppWithDelegateAndAppID(Object* /*delegate*/,
                                                           const std::string& appId) {
  openURL(storePageURL(appId));
}

std::string ApplicationFunctionality::exportFolder() { return Paths::dataFile("export"); }
