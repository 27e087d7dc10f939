#pragma once

#include <optional>
#include <string>

// Facts about the device and the application, for analytics, install
// tracking and feature checks. Identity comes from the data folder's own
// identifier (DeviceUUID); nothing here reads hardware addresses, and there
// is no advertising identifier on this platform.
class Device {
public:
  static std::string bundle();
  // The country of the user's locale (LC_ALL, LC_MESSAGES, LANG) in upper
  // case, "" when it names none.
  static std::string getCountryISOCode();
  // The machine's hardware name (uname), such as "x86_64".
  static std::string platform();
  // The system version (ApplicationInfo) read as a number.
  static float systemVersion();
  static std::string getAppVersion();
  static std::string getAppRevision();
  // Whether a network interface other than loopback is up with an address;
  // false when the interfaces cannot be listed.
  static bool connectedToNetwork();
  static bool isGameCenterSupportEnabled();
  // Keeps the screen saver off while set.
  static void disableDisplayDim(bool disable);
  // Always "": hardware addresses are never read.
  static std::string getWiFiMacAddress();
  // Free memory in MB; 2^63 when it cannot be read.
  static double availableMemory();
  // None: this platform has no advertising identifier.
  static std::optional<std::string> getIdentifierForAdvertising();
  // The advertising identifier or the MD5 of the hardware address; neither
  // exists here, so none (a hash of an empty address would be the same on
  // every device).
  static std::optional<std::string> getIdentifierForAdvertisingOrMacHash();
  // The MD5 (hex) of the vendor identifier, which is this installation's
  // identifier; none when that is not available.
  static std::optional<std::string> getWiFiOrIDFVHash();
  // The query string of the install-tracking request: "idfa", "idfv" (system
  // 6.0 on), "mac" (before 7.0), "os_version", "app_id", "bundle_id", "app",
  // "app_version", "device", in this order, every value percent-encoded.
  // Identifiers that do not exist are sent empty.
  static std::string getTrackingParamsAppName(int appId, const std::string& appName);

  // Compares dotted version numbers numerically, part by part ("4.10" is
  // above "4.9"; missing parts are 0): negative, 0 or positive.
  static int compareVersions(const std::string& a, const std::string& b);
};
