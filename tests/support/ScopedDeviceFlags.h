#pragma once

#include "tillerkit/base/DeviceFlags.h"

// Sets the device flags (tablet, retina, tall screen) for one test and puts
// the previous ones back when it goes away. Made without flags, it only
// keeps the current ones to put back.
class ScopedDeviceFlags {
public:
  ScopedDeviceFlags() : ipad_(IS_IPAD), retina_(IS_RETINA), tall_(IS_TALL_SCREEN) {}
  ScopedDeviceFlags(bool ipad, bool retina, bool tall) : ScopedDeviceFlags() {
    set(ipad, retina, tall);
  }
  ~ScopedDeviceFlags() { set(ipad_, retina_, tall_); }
  ScopedDeviceFlags(const ScopedDeviceFlags&) = delete;
  ScopedDeviceFlags& operator=(const ScopedDeviceFlags&) = delete;

  static void set(bool ipad, bool retina, bool tall) {
    IS_IPAD = ipad;
    IS_RETINA = retina;
    IS_TALL_SCREEN = tall;
  }

private:
  bool ipad_;
  bool retina_;
  bool tall_;
};
