/*
 * Hides, disables or schedules for removal the element of a finished timeline.
 */
#include "tillerkit/visual/AnimationHelper.h"

#include "tillerkit/visual/Timeline.h"

Ref<AnimationHelper> AnimationHelper::createWithAction(int action) {
  Ref<AnimationHelper> helper = create<AnimationHelper>();
  helper->action = action;
  return helper;
}

void AnimationHelper::timelineFinished(Timeline* timeline) {
  BaseElement* element = timeline != nullptr ? timeline->element : nullptr;
  if (element == nullptr) {
    return;
  }
  switch (action) {
    case 0:
      element->visible = false;
      break;
    case 1:
      element->setEnabled(false);
      break;
    case 2:
      // Only a flag is set: the parent takes the element out in its own update(), so no child
      // array changes inside this callback.
      element->removalScheduled = true;
      break;
    default:
      break;
  }
}
