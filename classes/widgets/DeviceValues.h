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

// The scale of the pictures themselves: 2 with the retina art, else 1. A
// tablet without retina shows the phone's pictures, so distances between
// pictures laid out side by side (the level's heads-up display) grow by
// this, not by the device's scale.
inline float pictureScale() { return byRetina(1, 2); }

// One column each for phone, retina phone, tablet and retina tablet.
inline float byDeviceColumn(float phone, float retinaPhone, float tablet, float retinaTablet) {
  if (IS_IPAD) return IS_RETINA ? retinaTablet : tablet;
  return IS_RETINA ? retinaPhone : phone;
}
