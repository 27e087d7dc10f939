#pragma once

#include "tillerkit/base/Object.h"
#include "tillerkit/visual/TimelineDelegate.h"

class GameObject;

// Drives the creature of the campaign's teaser scene: it idles, reacts to the
// letter and, once the wand has touched it, switches to its transformed loop.
class GulpoAnimController : public Object, public TimelineDelegate {
public:
  // What the creature does.
  enum AnimStep : int { IDLE = 0, WAND_TOUCHED = 9, TRANSFORMED = 10 };

  void timelineFinished(Timeline* timeline) override;

  GameObject* _gulpo = nullptr;  // the creature, a child of the teaser scene
  int _animId = IDLE;
};
