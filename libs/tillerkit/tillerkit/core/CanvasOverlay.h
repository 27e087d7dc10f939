#pragma once

#include "tillerkit/core/Touch.h"

// Something shown over everything the canvas draws, such as a full-screen
// movie: it draws last in every frame and sees the canvas's touches before the
// touch delegate does.
class CanvasOverlay {
public:
  virtual ~CanvasOverlay() = default;
  // Draws over the finished frame, just before it is presented.
  virtual void drawOverCanvas() = 0;
  // True when the overlay took the touches; the delegate then never gets them.
  virtual bool interceptTouches(const TouchSet& touches) = 0;
};
