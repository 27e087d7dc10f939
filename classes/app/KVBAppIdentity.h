#pragma once

#include "classes/services/AppIdentity.h"

// The game's answers about itself: the versions of this build, the bundle
// identifier (the configuration entry "bundle_identifier") and the
// installation's device identifier. The application installs it before it
// makes the preferences, which read the versions.
class KVBAppIdentity : public AppIdentity {
public:
  static constexpr const char* kBundleVersion = "1.0";
  static constexpr const char* kShortVersion = "1.0";

  std::string bundleVersion() override;
  std::string shortVersion() override;
  std::string bundleIdentifier() override;
  std::string deviceIdentifier() override;
};
