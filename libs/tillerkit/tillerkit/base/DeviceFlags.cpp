/*
 * Holds the device flags and screen sizes, and works out the scale factors from the flags on each
 * call, so they never go stale.
 */
#include "tillerkit/base/DeviceFlags.h"

#include <cmath>

bool IS_IPAD = false;
bool IS_RETINA = false;
bool IS_TALL_SCREEN = false;
float REAL_SCREEN_WIDTH = 0;
float REAL_SCREEN_HEIGHT = 0;
float SCREEN_WIDTH = 0;
float SCREEN_HEIGHT = 0;
int SCREEN_ORIENTATION = ORIENTATION_PORTRAIT;

int deviceScale() { return (IS_RETINA ? 2 : 1) * (IS_IPAD ? 2 : 1); }

bool levelTakesRetinaValues() { return IS_RETINA || IS_IPAD; }

int levelMagnification() { return levelTakesRetinaValues() ? deviceScale() / 2 : 1; }

float levelTrunc(float length) {
  // With a magnification of 2, 7.5 becomes trunc(3.75) * 2 = 6; negative lengths are cut toward
  // zero as well.
  const auto m = static_cast<float>(levelMagnification());
  return std::trunc(length / m) * m;
}

float levelValue(float plain, float retina) {
  return levelTakesRetinaValues() ? retina * static_cast<float>(levelMagnification()) : plain;
}

int artScale() { return deviceScale() > 1 ? 2 : 1; }

int pictureMagnification() { return deviceScale() / artScale(); }
