/*
 * Exports shared items as files and passes web URLs to the configured opener program. openApp
 * turns its number into text for openAppWithDelegateAndAppID, which checks the identifier, builds
 * the store URL and calls openURL, so store pages meet the same http and https test as other
 * links.
 */
#include "tillerkit/helpers/ApplicationFunctionality.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/PngWriter.h"
#include "platform/URLOpener.h"
#include "tillerkit/core/Alerts.h"
#include "tillerkit/core/SharedObjects.h"
#include "tillerkit/core/SuspendState.h"
#include "tillerkit/helpers/ApplicationInfo.h"
#include "tillerkit/net/URLUtils.h"

StringID OPEN_URL_FAILURE_STRING_ID = -1;

namespace {

bool exists(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so a symbolic link whose target is gone still counts as a taken
  // name.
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
  // The stamp only resolves seconds, so pictures of one call often want the same name: the first
  // gets "share-<stamp>.png", the next "share-<stamp>-1.png". This relies on each file being
  // written before the next name is chosen.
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
  // Texts have returned above, so the variant holds a picture here and std::get finds the type it
  // asks for.
  return writePng(freeExportPath(folder, ".png"), std::get<RgbaImage>(item));
}

void showOpenFailure() {
  if (OPEN_URL_FAILURE_STRING_ID == -1) return;
  std::string text;
  if (applicationInfo().localizedString) {
    // Without a lookup function, or without a string for the id, the alert still appears, with
    // empty text.
    text = applicationInfo().localizedString(OPEN_URL_FAILURE_STRING_ID).value_or("");
  }
  presentAlert(AlertRequest{"", text, {"OK"}, 0, false, {}});
}

// Store identifiers are short plain names: [0-9A-Za-z._-]{1,64}.
bool isStoreIdentifier(const std::string& appId) {
  static constexpr size_t kMaxLength = 64;
  if (appId.empty() || appId.size() > kMaxLength) return false;
  // Explicit ASCII ranges keep the test independent of the C locale, and they shut out '/', '?',
  // '&' and '%', which would change the meaning of the URL the identifier is put into.
  return std::all_of(appId.begin(), appId.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' ||
           c == '_' || c == '-';
  });
}

// The configured template with "{id}" replaced by the identifier; without a
// template, the store's web page of the application.
std::string storePageURL(const std::string& appId) {
  static const std::string kPlaceholder = "{id}";
  std::string url = applicationInfo().storeURLTemplate;
  if (url.empty()) return applicationInfo().storeWebURL + "/app/id" + appId + "?mt=8";
  // The search resumes behind the inserted identifier, so each placeholder is replaced once and
  // the loop ends. With the identifier "42", "a/{id}?x={id}" becomes "a/42?x=42".
  for (size_t at = url.find(kPlaceholder); at != std::string::npos;
       at = url.find(kPlaceholder, at + appId.size())) {
    url.replace(at, kPlaceholder.size(), appId);
  }
  return url;
}

}  // namespace

void ApplicationFunctionality::showActivityViewExcludedActivityTypesOffsetSizeHandler(
    const std::vector<ShareItem>& items, const std::vector<std::string>& /*excludedActivityTypes*/,
    Vector /*offset*/, Vector /*size*/, const ShareCompletion& handler) {
  const SuspendState* state = SharedObjects::suspendState();
  // The handler is not called on this path.
  if (state != nullptr && state->isSuspended()) return;
  const std::string folder = exportFolder();
  bool done = Paths::makeDirs(folder);
  for (const ShareItem& item : items) {
    // After the first failure the short circuit skips the remaining items; files already written
    // stay in the folder, and the handler hears false. An empty list counts as done if the folder
    // can be made.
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
    opened = URLOpener::current().open(applicationInfo().urlOpener, url);
    if (!opened) Log::warning("cannot start " + applicationInfo().urlOpener + " to open a page");
  }
  // A refused URL and an opener that did not start both end here, so the user sees the same alert
  // for either.
  if (!opened) showOpenFailure();
  return opened;
}

void ApplicationFunctionality::openApp(int appId) {
  openAppWithDelegateAndAppID(nullptr, std::to_string(appId));
}

bool ApplicationFunctionality::openAppWithDelegateAndAppID(Object* /*delegate*/,
                                                           const std::string& appId) {
  if (!isStoreIdentifier(appId)) {
    Log::warning("not opening a store page: the store identifier is not a plain name");
    // Returns before openURL, so a rejected identifier is logged but shows no alert.
    return false;
  }
  return openURL(storePageURL(appId));
}

std::string ApplicationFunctionality::exportFolder() { return Paths::dataFile("export"); }
