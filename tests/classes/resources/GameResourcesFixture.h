#pragma once

#include <filesystem>
#include <string>

#include "platform/DeviceProfile.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "support/ScopedDeviceFlags.h"
#include "support/TempDir.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/core/CurrentLocale.h"
#include "tillerkit/core/ResourceMgr.h"

// The resources the build generates from content/ into the build folder's
// "resources" (this program lives in the build folder's "tests").
inline std::string generatedResourceFolder() {
  std::error_code ignored;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ignored);
  return (program.parent_path().parent_path() / "resources").string();
}

// The device flags of a profile, the locale and the preferences store of a
// fresh data folder, all put back when it goes.
class DeviceScope {
public:
  explicit DeviceScope(const char* profile = "phone", const char* locale = "en") {
    const DeviceProfile* device = DeviceProfile::find(profile);
    ScopedDeviceFlags::set(device->isIPad, device->isRetina, device->isTall);
    setCurrentLocale(locale);
    Paths::setDataDir(data.path());
    UserDefaults::resetStandardUserDefaults();
  }
  ~DeviceScope() {
    setCurrentLocale("en");
    UserDefaults::resetStandardUserDefaults();
    Paths::setDataDir("");
  }
  DeviceScope(const DeviceScope&) = delete;
  DeviceScope& operator=(const DeviceScope&) = delete;

  ScopedDeviceFlags savedFlags;
  TempDir data;
};

// The generated resource folder while it lives.
class GeneratedResources {
public:
  GeneratedResources() { ResourceMgr::setResourceFolder(generatedResourceFolder()); }
  ~GeneratedResources() { ResourceMgr::setResourceFolder(""); }
  GeneratedResources(const GeneratedResources&) = delete;
  GeneratedResources& operator=(const GeneratedResources&) = delete;
};
