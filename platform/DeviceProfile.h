#pragma once

#include <span>
#include <string_view>

// A phone or tablet the program can pretend to be: its screen in pixels
// (portrait), how many pixels make one point, and the device flags the game
// asks about.
struct DeviceProfile {
  std::string_view name;
  int width = 0;
  int height = 0;
  float scale = 1.0f;
  bool isIPad = false;
  bool isRetina = false;
  bool isTall = false;

  // Every known profile, smallest first.
  static std::span<const DeviceProfile> all();
  // The profile of that name, or nullptr when there is none.
  static const DeviceProfile* find(std::string_view name);
  // The profile used when none is asked for ("retina").
  static const DeviceProfile& defaultProfile();
};
