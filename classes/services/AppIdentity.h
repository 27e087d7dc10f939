#pragma once

#include <string>

// What the game knows about the installed application and the device: the
// versions read from the application's description, its bundle identifier and
// the device identifier of the device-identifier provider. The application
// installs the real answers at start-up; until then every answer is "".
class AppIdentity {
public:
  virtual ~AppIdentity() = default;

  // The build version ("CFBundleVersion"), which the root controller reports.
  virtual std::string bundleVersion();
  // The version shown to players ("CFBundleShortVersionString").
  virtual std::string shortVersion();
  virtual std::string bundleIdentifier();
  // Stable for one installation on one device; part of every counter digest.
  virtual std::string deviceIdentifier();

  static AppIdentity& current();
  // Not owned; null goes back to the empty answers.
  static void install(AppIdentity* identity);
};
