#pragma once

#include <vector>

#include "tillerkit/base/FrameworkTypes.h"

// Where a touch is in its life.
enum TouchPhase : int {
  TOUCH_PHASE_BEGAN = 0,
  TOUCH_PHASE_MOVED = 1,
  TOUCH_PHASE_STATIONARY = 2,
  TOUCH_PHASE_ENDED = 3,
  TOUCH_PHASE_CANCELLED = 4,
};

// One finger on the screen as the canvas reports it. A touch is identified by
// its slot: the slot stays the same from touch-down to its end or cancel and
// is then free for a later touch. Locations are in the canvas's coordinate
// space, in points.
struct Touch {
  int slot = 0;
  Vector location;
  Vector previousLocation;
  TouchPhase phase = TOUCH_PHASE_BEGAN;
  int tapCount = 1;
};

// The touches of one call, in the order they happened.
using TouchSet = std::vector<Touch>;

// What accompanies a touch call: every touch on the screen at that moment,
// those of the call included.
struct TouchEvent {
  TouchSet allTouches;
};

// The touch of that slot in the set; null when it is not there.
inline const Touch* touchInSet(const TouchSet& touches, int slot) {
  for (const Touch& touch : touches) {
    if (touch.slot == slot) {
      return &touch;
    }
  }
  return nullptr;
}
