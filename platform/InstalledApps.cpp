/*
 * Gives the platform's negative answers unless install() has put another object in the shared
 * slot, which current() looks at on each call.
 */
#include "platform/InstalledApps.h"

namespace {

// Returned by reference so that install() can assign through it.
InstalledApps*& installed() {
  static InstalledApps* apps = nullptr;
  return apps;
}

}  // namespace

std::optional<InstalledApps::Pasteboard> InstalledApps::namedPasteboard(const std::string&) {
  return std::nullopt;
}

bool InstalledApps::canOpenURL(const std::string&) { return false; }

InstalledApps& InstalledApps::current() {
  static InstalledApps platform;
  return installed() ? *installed() : platform;
}

void InstalledApps::install(InstalledApps* apps) { installed() = apps; }
