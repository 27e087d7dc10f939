/*
 * Hands out the installed source of application and device identity, or a static base object with
 * empty strings, so callers of current() need no null check.
 */
#include "classes/services/AppIdentity.h"

namespace {

AppIdentity*& installed() {
  static AppIdentity* identity = nullptr;
  return identity;
}

}  // namespace

std::string AppIdentity::bundleVersion() { return ""; }
std::string AppIdentity::shortVersion() { return ""; }
std::string AppIdentity::bundleIdentifier() { return ""; }
std::string AppIdentity::deviceIdentifier() { return ""; }

AppIdentity& AppIdentity::current() {
  static AppIdentity empty;
  return installed() ? *installed() : empty;
}

void AppIdentity::install(AppIdentity* identity) { installed() = identity; }
