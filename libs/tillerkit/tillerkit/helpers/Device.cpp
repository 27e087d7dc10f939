/*
 * Answers questions about the device from the application record, the environment and system
 * calls, and keeps no state of its own. Checks that depend on the system version go through
 * compareVersions, which reads the numbers part by part. The hashes and the tracking query are
 * built from the simpler getters, so an empty or absent answer there decides what these return.
 */
#include "tillerkit/helpers/Device.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <utility>
#include <vector>

#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/helpers/ApplicationInfo.h"
#include "tillerkit/helpers/DeviceUUID.h"
#include "tillerkit/net/URLUtils.h"

namespace {

std::string firstLocaleVariable() {
  // The order is the usual locale precedence, LC_ALL first. A variable that is set but empty is
  // passed over like an unset one.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return "";
}

// The part of an IPv6 address that marks it as link-local (fe80::/10): such
// an address exists on any interface that is up, connected or not.
bool isLinkLocal(const sockaddr_in6* address) {
  // The prefix is ten bits long: the whole first byte and the top two bits of the second, which
  // the mask 0xc0 picks out. Addresses from fe80 to febf therefore match.
  return address->sin6_addr.s6_addr[0] == 0xfe && (address->sin6_addr.s6_addr[1] & 0xc0) == 0x80;
}

bool isUsableAddress(const ifaddrs* entry) {
  // getifaddrs can list an interface that has no address, so this test must come before the family
  // is read.
  if (entry->ifa_addr == nullptr) return false;
  if ((entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_LOOPBACK) != 0) return false;
  if (entry->ifa_addr->sa_family == AF_INET) return true;
  return entry->ifa_addr->sa_family == AF_INET6 &&
         !isLinkLocal(reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr));
}

// The next number of a dotted version starting at `pos`, moving past it and
// its dot.
long nextVersionPart(const std::string& text, size_t& pos) {
  long value = 0;
  while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
    // Capped, so that a long run of digits cannot overflow.
    if (value < 100000000) value = value * 10 + (text[pos] - '0');
    ++pos;
  }
  while (pos < text.size() && text[pos] != '.') ++pos;
  // Anything between the digits and the dot is ignored, so "1b.2" reads as 1, then 2. At the end
  // of the text the position stays put and further calls return 0, which compareVersions relies
  // on.
  if (pos < text.size()) ++pos;
  return value;
}

std::string vendorIdentifier() { return DeviceUUID::getUUID(); }

}  // namespace

std::string Device::bundle() { return applicationInfo().bundleIdentifier; }

std::string Device::getCountryISOCode() {
  const std::string locale = firstLocaleVariable();
  const size_t underscore = locale.find('_');
  if (underscore == std::string::npos) return "";
  const size_t end = locale.find_first_of(".@", underscore);
  // For "en_US.UTF-8" the underscore is at 2 and the dot at 5, so two characters from position 3
  // give "US". Without a dot or '@' the count is npos, which takes the rest of the text.
  std::string country = locale.substr(underscore + 1, end == std::string::npos ? end : end - underscore - 1);
  for (char& c : country) {
    // A region that is not purely letters, such as the one in "es_419", gives an empty answer.
    if (!std::isalpha(static_cast<unsigned char>(c))) return "";
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return country;
}

std::string Device::platform() {
  utsname names{};
  return uname(&names) == 0 ? std::string(names.machine) : std::string();
}

// strtof stops at the second dot and reads a decimal fraction: "9.0.1" gives 9.0 and "9.10" gives
// 9.1. Ordering versions therefore needs compareVersions.
float Device::systemVersion() { return std::strtof(applicationInfo().systemVersion.c_str(), nullptr); }

std::string Device::getAppVersion() { return applicationInfo().shortVersion; }

std::string Device::getAppRevision() { return applicationInfo().bundleVersion; }

bool Device::connectedToNetwork() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool connected = false;
  // The loop ends at the first usable entry. This shows that an interface is up with an address,
  // not that a remote host can be reached.
  for (const ifaddrs* entry = list; entry != nullptr && !connected; entry = entry->ifa_next) {
    connected = isUsableAddress(entry);
  }
  freeifaddrs(list);
  return connected;
}

bool Device::isGameCenterSupportEnabled() {
  const std::string model = platform();
  return compareVersions(applicationInfo().systemVersion, "4.1") >= 0 && model != "iPhone1,1" &&
         model != "iPhone1,2" && model != "iPod1,1";
}

void Device::disableDisplayDim(bool disable) {
  if (disable) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

std::string Device::getWiFiMacAddress() { return ""; }

double Device::availableMemory() {
  const long pages = sysconf(_SC_AVPHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  // When the system cannot tell, or reports no free pages, the answer is a huge number, so a
  // caller's minimum-memory check does not fail on it.
  if (pages <= 0 || pageSize <= 0) return 9223372036854775808.0;
  // The result is in units of 1024 * 1024 bytes: 262144 pages of 4096 bytes give 1024. Converting
  // to double first avoids integer overflow in the product.
  return static_cast<double>(pages) * static_cast<double>(pageSize) / 1024.0 / 1024.0;
}

std::optional<std::string> Device::getIdentifierForAdvertising() { return std::nullopt; }

std::optional<std::string> Device::getIdentifierForAdvertisingOrMacHash() {
  if (auto advertising = getIdentifierForAdvertising()) return advertising;
  const std::string mac = getWiFiMacAddress();
  // An empty address must not be hashed, or every device without one would share the same
  // identifier. As both sources here have nothing to give, the result is none.
  if (mac.empty()) return std::nullopt;
  return md5HexString(mac);
}

std::optional<std::string> Device::getWiFiOrIDFVHash() {
  const std::string source = compareVersions(applicationInfo().systemVersion, "6.0") >= 0
                                 ? vendorIdentifier()
                                 : getWiFiMacAddress();
  if (source.empty()) return std::nullopt;
  return md5HexString(source);
}

std::string Device::getTrackingParamsAppName(int appId, const std::string& appName) {
  const std::string& version = applicationInfo().systemVersion;
  std::vector<std::pair<std::string, std::string>> items;
  // Below 6.0 only "mac" is sent, from 6.0 up to but not including 7.0 all three identifiers, and
  // from 7.0 only "idfa" and "idfv". An absent advertising identifier is passed on as an empty
  // value, so its key remains in the list.
  if (compareVersions(version, "6.0") >= 0) {
    items.emplace_back("idfa", getIdentifierForAdvertising().value_or(""));
    items.emplace_back("idfv", vendorIdentifier());
  }
  if (compareVersions(version, "7.0") < 0) items.emplace_back("mac", getWiFiMacAddress());
  items.emplace_back("os_version", version);
  items.emplace_back("app_id", std::to_string(appId));
  items.emplace_back("bundle_id", bundle());
  items.emplace_back("app", appName);
  items.emplace_back("app_version", getAppVersion());
  items.emplace_back("device", platform());
  return buildQueryString(items);
}

int Device::compareVersions(const std::string& a, const std::string& b) {
  size_t i = 0;
  size_t j = 0;
  // Runs until both texts are used up, with missing parts read as 0: "4.1" equals "4.1.0". Parts
  // compare as numbers, so "4.10" is later than "4.9", where a text comparison would say the
  // opposite.
  while (i < a.size() || j < b.size()) {
    const long x = nextVersionPart(a, i);
    const long y = nextVersionPart(b, j);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}
