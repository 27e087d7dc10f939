#pragma once

#include "tillerkit/base/DynamicArray.h"
#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/ParticleSystemDelegate.h"
#include "tillerkit/visual/TimelineDelegate.h"

// A container for fire-and-forget effects. Add an effect with addChild(),
// make the pool the delegate of its timeline (or the finish delegate of its
// particle system) and start it: the pool takes the effect out at its first
// update after the effect finished, so the effect is drawn once more in its
// last state. Removal closes up the child array (later children move down one
// id), keeping the drawing order of the rest.
class AnimationsPool : public BaseElement, public TimelineDelegate, public ParticleSystemDelegate {
public:
  AnimationsPool();

  // Elements to take out at the next update (retained until then).
  Ref<DynamicArray> removeList;

  // Removes the finished effects, then updates like any element.
  void update(float dt) override;
  // The timeline's element is removed at the next update.
  void timelineFinished(Timeline* timeline) override;
  void timelineReachedKeyFrameWithIndex(Timeline* timeline, KeyFrame* keyFrame, int index) override;
  // For particle systems reporting the end of their emission: the system is
  // removed at the next update.
  void particlesFinished(BaseElement* particleSystem) override;
};
