/*
 * Keeps a fixed table of screens and finds them by exact, case-sensitive name; callers get views
 * and pointers into it, valid for the whole run.
 */
#include "platform/DeviceProfile.h"

#include <array>

namespace {

constexpr std::array<DeviceProfile, 5> kProfiles{{
    {"phone", 320, 480, 1.0f, false, false, false},
    {"retina", 640, 960, 2.0f, false, true, false},
    {"tall", 640, 1136, 2.0f, false, true, true},
    {"tablet", 768, 1024, 1.0f, true, false, false},
    {"retina-tablet", 1536, 2048, 2.0f, true, true, false},
}};

}  // namespace

std::span<const DeviceProfile> DeviceProfile::all() { return kProfiles; }

const DeviceProfile* DeviceProfile::find(std::string_view name) {
  for (const DeviceProfile& profile : kProfiles) {
    if (profile.name == name) {
      return &profile;
    }
  }
  return nullptr;
}

// Dereferences without a check, so the table must keep an entry named "retina".
const DeviceProfile& DeviceProfile::defaultProfile() { return *find("retina"); }
