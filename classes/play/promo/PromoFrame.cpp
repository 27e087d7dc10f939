/*
 * Converts between layout and screen units by one factor: toScreen multiplies by scale() and
 * fromScreen divides by it.
 */
#include "classes/play/promo/PromoFrame.h"

#include "tillerkit/base/DeviceFlags.h"

float PromoFrame::scale() { return deviceScale() == 1 ? 0.5f : 1.0f; }

float PromoFrame::width() { return SCREEN_WIDTH / scale(); }

float PromoFrame::height() { return SCREEN_HEIGHT / scale(); }

Vector PromoFrame::toScreen(Vector layout) {
  return Vector{layout.x * scale(), layout.y * scale()};
}

float PromoFrame::toScreen(float length) { return length * scale(); }

float PromoFrame::fromScreen(float length) { return length / scale(); }

Vector PromoFrame::popupOffset() {
  if (IS_IPAD && IS_RETINA) return Vector{140, 0};
  // On a layout screen 768 wide, x is (768 - 640) / 2 = 64 before scaling.
  return toScreen(Vector{(width() - 640) / 2, (height() - 960) / 2});
}
