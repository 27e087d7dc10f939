#pragma once

#include "tillerkit/core/Touch.h"

// Receives the canvas's touches: each call carries the touches that changed
// and the event with every touch on the screen.
class TouchDelegate {
public:
  virtual ~TouchDelegate() = default;

  virtual void touchesBeganWithEvent(const TouchSet& touches, const TouchEvent& event) = 0;
  virtual void touchesMovedWithEvent(const TouchSet& touches, const TouchEvent& event) = 0;
  virtual void touchesEndedWithEvent(const TouchSet& touches, const TouchEvent& event) = 0;
  virtual void touchesCancelledWithEvent(const TouchSet& touches, const TouchEvent& event) = 0;
};
