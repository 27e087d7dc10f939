#include "tillerkit/core/CurrentLocale.h"

#include <mutex>

namespace {

std::mutex localeMutex;

std::string& localeCode() {
  static std::string code = "en";
  return code;
}

}  // namespace

std::string currentLocale() {
  std::lock_guard<std::mutex> lock(localeMutex);
  return localeCode();
}

void setCurrentLocale(const std::string& code) {
  std::lock_guard<std::mutex> lock(localeMutex);
  localeCode() = code;
}
