#pragma once

#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/FrameworkTypes.h"

// Sizes and offsets of the menu art differ by device class: the pictures of a
// retina phone or a tablet are twice those of a phone, a retina tablet's four
// times. These pick the value of the device the game runs on.

// a on a phone without retina, b on a retina phone or a tablet without it,
// c on a retina tablet: sizes at the device scale.
inline float byDevice(float a, float b, float c) {
  if (IS_RETINA && IS_IPAD) return c;
  return IS_RETINA || IS_IPAD ? b : a;
}

// A size of the base phone on this device: 1, 2 or 4 times it, as byDevice.
inline float byDeviceScale(float units) { return units * byDevice(1, 2, 4); }

// A distance between pictures, a for the phone's art and b for the retina
// phone's: b wherever the retina art is drawn (a tablet too), and twice b
// on a retina tablet, whose pictures are that art magnified. Layouts that
// follow the art use this rather than the retina flag alone.
inline float byArt(float a, float b) {
  return (artScale() > 1 ? b : a) * static_cast<float>(pictureMagnification());
}

// A box inside a picture (its collision box), a in the phone's picture and
// b in the retina phone's, chosen as the level takes its values (levelValue:
// b on every tablet too, as the level's play asks). A retina tablet draws
// the retina art twice as large, and its level is twice the retina phone's:
// the box grows with both, so the play is the same.
inline Rectangle levelBox(const Rectangle& a, const Rectangle& b) {
  return Rectangle{levelValue(a.x, b.x), levelValue(a.y, b.y), levelValue(a.w, b.w),
                   levelValue(a.h, b.h)};
}

// One column each for phone, retina phone, tablet and retina tablet.
inline float byDeviceColumn(float phone, float retinaPhone, float tablet, float retinaTablet) {
  if (IS_IPAD) return IS_RETINA ? retinaTablet : tablet;
  return IS_RETINA ? retinaPhone : phone;
}

// The frame the art's layouts are drawn for: the base phone's 320 x 480 at
// the device scale (640 x 960 on a tablet, 1280 x 1920 on a retina tablet).
inline Vector layoutFrameSize() {
  const auto s = static_cast<float>(deviceScale());
  return Vector{320 * s, 480 * s};
}

// A tablet's screen is wider and taller than that frame: its layouts stand
// centred on it, the frame's top-left corner here ((64, 32) on a tablet,
// (128, 64) on a retina tablet). Phones draw from the corner (the tall
// phone moves its elements by rules of its own).
inline Vector layoutFrameOffset() {
  if (!IS_IPAD) return Vector{0, 0};
  const Vector frame = layoutFrameSize();
  return Vector{(SCREEN_WIDTH - frame.x) / 2, (SCREEN_HEIGHT - frame.y) / 2};
}

// The stretch that makes a picture drawn for the frame cover the whole
// screen: 1136/960 high on the tall phone, 1.2 wide and 16/15 high on a
// tablet, none elsewhere.
inline Vector screenStretch() {
  const Vector frame = layoutFrameSize();
  return Vector{SCREEN_WIDTH / frame.x, SCREEN_HEIGHT / frame.y};
}
