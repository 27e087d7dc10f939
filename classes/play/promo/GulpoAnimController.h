#pragma once

#include "tillerkit/base/Object.h"
#include "tillerkit/visual/TimelineDelegate.h"

class GameObject;

// Drives the creature of the campaign's teaser scene: it idles (animation
// 1, played again each time it ends), reacts to the passing letter with
// animation 3 (which chains back to 1) and, once the wand has touched it,
// switches to animation 5 for good at the end of the current one.
class GulpoAnimController : public Object, public TimelineDelegate {
public:
  // What the creature does.
  enum AnimStep : int { IDLE = 0, WAND_TOUCHED = 9, TRANSFORMED = 10 };
  // The creature's animations in the teaser scene (0.05 s a frame, once).
  enum CreatureAnimation : int {
    GREETING = 0,  // chains to LETTER
    IDLING = 1,
    LETTER = 3,  // chains to IDLING
    MOUTH = 4,   // chains to AFTER_WAND
    AFTER_WAND = 5,
  };

  void timelineFinished(Timeline* timeline) override;

  GameObject* _gulpo = nullptr;  // the creature, a child of the teaser scene
  int _animId = IDLE;
};
