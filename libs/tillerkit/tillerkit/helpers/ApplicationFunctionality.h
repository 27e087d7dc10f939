#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/RgbaImage.h"
#include "tillerkit/base/FrameworkTypes.h"
#include "tillerkit/base/Object.h"
#include "tillerkit/core/ResEntry.h"

// The message shown when a URL cannot be opened; -1 for none. The game sets
// it once its string tables are loaded.
extern StringID OPEN_URL_FAILURE_STRING_ID;

// A text or a picture to share.
using ShareItem = std::variant<std::string, RgbaImage>;
// Told how sharing ended: the activity used ("export") and whether it was
// done.
using ShareCompletion = std::function<void(const std::string& activityType, bool completed)>;

// Sharing, opening web pages and store pages. Sharing writes the items into
// the "export" folder of the data folder; URLs open with the desktop's URL
// opener (URLOpener: run directly with the URL as its one argument, never
// through a shell), and only http and https URLs that parse cleanly are
// opened.
class ApplicationFunctionality {
public:
  static bool canShare() { return true; }
  // Writes each picture as a PNG file and each text as a UTF-8 text file into
  // the export folder, then tells the handler. Nothing while the root
  // controller is suspended. The excluded types, offset and size do not
  // apply to the export.
  static void showActivityViewExcludedActivityTypesOffsetSizeHandler(
      const std::vector<ShareItem>& items, const std::vector<std::string>& excludedActivityTypes,
      Vector offset, Vector size, const ShareCompletion& handler);
  // Opens an http or https URL; false when it is another kind of URL or the
  // opener cannot be started. On failure, an alert shows the text of
  // OPEN_URL_FAILURE_STRING_ID when it is set.
  static bool openURL(const std::string& url);
  // The store's page of the application with that store id.
  static void openApp(int appId);
  // The same for an id given as text: only an identifier of 1 to 64 letters,
  // digits, '.', '_' and '-' is opened, in the configured store-URL template
  // (ApplicationInfo); anything else is logged and dropped. The delegate is
  // not used. Whether the page was opened.
  static bool openAppWithDelegateAndAppID(Object* delegate, const std::string& appId);

  static std::string exportFolder();
};
