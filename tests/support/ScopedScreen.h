#pragma once

#include "tillerkit/base/DeviceFlags.h"

// Sets the game screen's size and orientation for one test and puts the
// previous values back.
class ScopedScreen {
public:
  ScopedScreen(float width, float height, int orientation = ORIENTATION_PORTRAIT)
      : width_(SCREEN_WIDTH), height_(SCREEN_HEIGHT), orientation_(SCREEN_ORIENTATION) {
    SCREEN_WIDTH = width;
    SCREEN_HEIGHT = height;
    SCREEN_ORIENTATION = orientation;
  }
  ~ScopedScreen() {
    SCREEN_WIDTH = width_;
    SCREEN_HEIGHT = height_;
    SCREEN_ORIENTATION = orientation_;
  }
  ScopedScreen(const ScopedScreen&) = delete;
  ScopedScreen& operator=(const ScopedScreen&) = delete;

private:
  float width_;
  float height_;
  int orientation_;
};
