/*
 * Both functions prefer the installed settings and use this file's own mutex-guarded string only
 * when there are none. Nothing here copies a code between the two, so one set before settings are
 * installed is not seen through them afterwards.
 */
#include "tillerkit/core/CurrentLocale.h"

#include <mutex>

#include "tillerkit/core/ApplicationSettings.h"
#include "tillerkit/core/SharedObjects.h"

namespace {

std::mutex localeMutex;

// The locale while no settings are installed (tools and tests without an
// application).
std::string& standAloneCode() {
  static std::string code = "en";
  return code;
}

}  // namespace

std::string currentLocale() {
  if (ApplicationSettings* settings = SharedObjects::appSettings()) {
    return settings->getString(SETTING_LOCALE);
  }
  std::lock_guard<std::mutex> lock(localeMutex);
  return standAloneCode();
}

void setCurrentLocale(const std::string& code) {
  if (ApplicationSettings* settings = SharedObjects::appSettings()) {
    settings->setString(SETTING_LOCALE, code);
    return;
  }
  std::lock_guard<std::mutex> lock(localeMutex);
  standAloneCode() = code;
}
