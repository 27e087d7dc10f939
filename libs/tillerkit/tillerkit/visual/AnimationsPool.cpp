/*
 * Queues finished effects in removeList and takes them out of the child array at the start of the
 * next update(), so the callbacks themselves never change that array.
 */
#include "tillerkit/visual/AnimationsPool.h"

#include "tillerkit/visual/Timeline.h"

AnimationsPool::AnimationsPool() : removeList(create<DynamicArray>()) {}

void AnimationsPool::update(float dt) {
  const int n = removeList->count();
  for (int i = 0; i < n; ++i) {
    auto* finished = static_cast<BaseElement*>(removeList->objectAtIndex(i));
    const int childID = finished != nullptr ? childs->getObjectIndex(finished) : -1;
    if (childID < 0) {
      continue;  // already gone
    }
    if (finished->parent == this) {
      finished->setParent(nullptr);
    }
    childs->removeObjectAtIndex(childID);
  }
  // The list's references keep each effect alive through the loop above. Clearing before the base
  // update matters: effects that finish during it are queued for the next call instead of being
  // wiped.
  removeList->removeAllObjects();
  BaseElement::update(dt);
}

void AnimationsPool::timelineFinished(Timeline* timeline) {
  if (timeline != nullptr && timeline->element != nullptr) {
    removeList->addObject(timeline->element);
  }
}

void AnimationsPool::timelineReachedKeyFrameWithIndex(Timeline* /*timeline*/,
                                                      KeyFrame* /*keyFrame*/, int /*index*/) {}

void AnimationsPool::particlesFinished(BaseElement* particleSystem) {
  if (particleSystem != nullptr) {
    removeList->addObject(particleSystem);
  }
}
