#pragma once

#include "tillerkit/base/DeviceFlags.h"

// Sets the screen's size in pixels for one test and puts the previous values
// back.
class ScopedRealScreen {
public:
  ScopedRealScreen(int width, int height) : width_(REAL_SCREEN_WIDTH), height_(REAL_SCREEN_HEIGHT) {
    REAL_SCREEN_WIDTH = static_cast<float>(width);
    REAL_SCREEN_HEIGHT = static_cast<float>(height);
  }
  ~ScopedRealScreen() {
    REAL_SCREEN_WIDTH = width_;
    REAL_SCREEN_HEIGHT = height_;
  }
  ScopedRealScreen(const ScopedRealScreen&) = delete;
  ScopedRealScreen& operator=(const ScopedRealScreen&) = delete;

private:
  float width_;
  float height_;
};
