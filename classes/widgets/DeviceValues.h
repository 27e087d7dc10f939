#pragma once

#include "tillerkit/base/DeviceFlags.h"

// Sizes and offsets of the menu art differ by device class: the pictures of a
// retina phone or a tablet are twice those of a phone, a retina tablet's four
// times. These pick the value of the device the game runs on.

// a on a phone without retina, b on a retina phone or a tablet without it,
// c on a retina tablet.
inline float byDevice(float a, float b, float c) {
  if (IS_RETINA && IS_IPAD) return c;
  return IS_RETINA || IS_IPAD ? b : a;
}

// A size of the base phone on this device: 1, 2 or 4 times it, as byDevice.
inline float byDeviceScale(float units) { return units * byDevice(1, 2, 4); }

// a without retina, b with it (tablet or not).
inline float byRetina(float a, float b) { return IS_RETINA ? b : a; }

// One column each for phone, retina phone, tablet and retina tablet.
inline float byDeviceColumn(float phone, float retinaPhone, float tablet, float retinaTablet) {
  if (IS_IPAD) return IS_RETINA ? retinaTablet : tablet;
  return IS_RETINA ? retinaPhone : phone;
}
