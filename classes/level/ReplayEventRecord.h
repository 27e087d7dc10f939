#pragma once

#include <vector>

#include "classes/level/TouchRecord.h"
#include "tillerkit/base/Object.h"

// What a gesture of a recorded play is.
enum ReplayEventType : int {
  REPLAY_EVENT_OPEN = 0,  // still being built
  REPLAY_EVENT_TAP = 1,
  REPLAY_EVENT_SWIPE = 2,
};

// One gesture of a recorded play, a tap or a swipe of one or two fingers:
// what a hint finger shows the player. Its point lists share the records of
// the hint's touch list.
class ReplayEventRecord : public Object {
public:
  bool multitouch = false;  // a second finger went down while it was open
  int type = REPLAY_EVENT_OPEN;
  float duration = 0;  // kept for the record's shape; always 0
  float length = 0;    // path length in device pixels
  int index = 0;       // the finger slot of its first touch
  std::vector<Ref<TouchRecord>> pointsFinger1;
  std::vector<Ref<TouchRecord>> pointsFinger2;  // only for a two-finger gesture

  // The time of its first point (0 while it has none).
  float time() const;
  // Files the touch: a second finger's touches of a two-finger gesture go to
  // finger 2's list, every other touch to finger 1's. Answers that list.
  std::vector<Ref<TouchRecord>>& addTouch(TouchRecord* touch);
  // The list a touch of that finger slot belongs to.
  std::vector<Ref<TouchRecord>>& pointsFor(int fingerIndex);
};
