#pragma once

#include <vector>

#include "classes/resources/GameResourcesFixture.h"
#include "classes/resources/KVBResourceMgr.h"
#include "platform/DeviceProfile.h"
#include "support/ScopedScreen.h"
#include "tillerkit/core/SharedObjects.h"

// The menu's pictures, fonts and strings as a device profile sees them: the
// generated resources loaded into the game's resource manager, which the
// elements read from, with the profile's device flags and screen size.
class MenuArtScope {
public:
  explicit MenuArtScope(const char* profile = "phone")
      : device_(profile),
        screen_(static_cast<float>(DeviceProfile::find(profile)->width),
                static_cast<float>(DeviceProfile::find(profile)->height)) {
    std::vector<int> pack;
    for (int id = 5; id <= 23; ++id) pack.push_back(id);  // buttons, fonts, popups
    for (int id : {53, 121, 125, 138, 139, 241, 245}) pack.push_back(id);
    pack.push_back(RESOURCE_PACK_END);
    resources_.initLoading();
    resources_.loadPack(pack.data());
    resources_.loadImmediately();
    SharedObjects::installResourceMgr(&resources_);
  }
  ~MenuArtScope() { SharedObjects::installResourceMgr(nullptr); }
  MenuArtScope(const MenuArtScope&) = delete;
  MenuArtScope& operator=(const MenuArtScope&) = delete;

  KVBResourceMgr& resources() { return resources_; }

private:
  GeneratedResources folder_;
  DeviceScope device_;
  ScopedScreen screen_;
  KVBResourceMgr resources_;
};
