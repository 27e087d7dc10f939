#pragma once

#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/TimelineDelegate.h"

// A timeline delegate that acts on the element whose timeline finished:
// action 0 hides it, 1 disables it (setEnabled(false)), 2 schedules its
// removal by its parent; other values do nothing. A timeline does not retain
// its delegate: the creator keeps the helper as long as timelines use it.
class AnimationHelper : public BaseElement, public TimelineDelegate {
public:
  int action = 0;

  static Ref<AnimationHelper> createWithAction(int action);

  void timelineFinished(Timeline* timeline) override;
};
