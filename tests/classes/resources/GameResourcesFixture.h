#pragma once

#include <filesystem>
#include <string>

#include "platform/DeviceProfile.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "support/GeneratedFolders.h"
#include "support/ScopedDeviceFlags.h"
#include "support/TempDir.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/core/CurrentLocale.h"
#include "tillerkit/core/ResourceMgr.h"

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

// A generated folder (by default the game's resources) as the resource
// folder while it lives.
class GeneratedResources {
public:
  explicit GeneratedResources(const std::string& folder = generatedResourceFolder()) {
    ResourceMgr::setResourceFolder(folder);
  }
  ~GeneratedResources() { ResourceMgr::setResourceFolder(""); }
  GeneratedResources(const GeneratedResources&) = delete;
  GeneratedResources& operator=(const GeneratedResources&) = delete;
};
