/*
 * Owns the one mouse and passes it from gap to gap. Adding the child with ID 1 creates the mouse
 * and starts the first visit; after that each gap reports when the mouse has gone, and
 * gapEndedDissapear() sends it to the next, along with any candy it holds. Catching, releasing and
 * taps are forwarded to the current gap alone.
 */
#include "classes/level/mechanisms/BoxGapContainer.h"

#include "tillerkit/visual/Animation.h"
#include "tillerkit/visual/Image.h"

namespace {

constexpr float kFrameDelay = 0.05f;

void addLook(GameObject* mouse, int look, const std::vector<int>& frames) {
  mouse->addAnimationWithIDDelayLoopCountSequence(look, kFrameDelay, TIMELINE_NO_LOOP,
                                                  static_cast<int>(frames.size()), frames);
}

}  // namespace

void BoxGapContainer::addChildWithID(BaseElement* child, int childID) {
  auto* gap = dynamic_cast<BoxGap*>(child);
  // Children that are not gaps are ignored and not added.
  if (gap == nullptr) return;
  BaseElement::addChildWithID(gap, childID);
  gap->delegate = this;
  if (childID != 1) return;
  // If the mouse cannot be created, makeActiveWithMouse() receives null and returns, so the gap
  // stays inactive.
  createMouse();
  currentActiveGap = gap;
  currentActiveGapIndex = 1;
  gap->makeActiveWithMouse(gapMouse.get(), gap->candyPoint);
}

void BoxGapContainer::createMouse() {
  gapMouse = Image::createWithResID<GameObject>(BoxGap::RESOURCE);
  if (!gapMouse) return;
  // Placed by the middle of its whole frame, which is the hole's middle: the
  // mouse stands in its gap's hole and holds the candy where the gap puts it.
  gapMouse->doRestoreCutTransparency();
  addLook(gapMouse.get(), BoxGap::OUT_EMPTY, {1, 2, 3, 14});
  // Each of these four frames has its candy position in the gap, matched by index, so the number
  // and order of frames must agree with that array.
  addLook(gapMouse.get(), BoxGap::OUT_WITH_CANDY, {17, 19, 21, 24});
  addLook(gapMouse.get(), BoxGap::LOOK_AROUND, {4});
  Ref<Animation> eyes = Image::createWithResID<Animation>(BoxGap::RESOURCE);
  if (eyes) {
    eyes->anchor = eyes->parentAnchor = CENTER;
    eyes->doRestoreCutTransparency();
    eyes->addAnimationWithIDDelayLoopFirstLast(0, kFrameDelay, TIMELINE_NO_LOOP, 5, 13);
    eyes->visible = false;
    // The gaps reach the eyes as child 0 of the mouse and play their timeline 0.
    gapMouse->addChild(eyes);
  }
  addLook(gapMouse.get(), BoxGap::LEAVE_EMPTY, {14, 15, 16, 18});
  // The first three frames move the candy through the gap's three leaving positions.
  addLook(gapMouse.get(), BoxGap::LEAVE_WITH_CANDY, {24, 26, 28, 18});
  addLook(gapMouse.get(), BoxGap::HOLD, {24});
}

bool BoxGapContainer::isHoldingCandy() const {
  return currentActiveGap != nullptr && currentActiveGap->isHoldingCandy();
}

bool BoxGapContainer::canCatchCandy(const ConstraintedPoint* point) const {
  // An inactive gap refuses, so nothing is caught while the mouse is still coming out or already
  // leaving.
  return currentActiveGap != nullptr && currentActiveGap->isActive() &&
         currentActiveGap->canCatchCandy(point);
}

void BoxGapContainer::catchCandy(ConstraintedPoint* point) {
  if (currentActiveGap != nullptr) currentActiveGap->catchCandy(point);
}

void BoxGapContainer::releaseCandy() {
  if (isHoldingCandy()) currentActiveGap->releaseCandy();
}

bool BoxGapContainer::onTouchDownXY(float touchX, float touchY) {
  if (currentActiveGap == nullptr || !currentActiveGap->isActive() || !isHoldingCandy() ||
      !currentActiveGap->onTouchDownXY(touchX, touchY)) {
    return false;
  }
  currentActiveGap->releaseCandy();
  return true;
}

BoxGap* BoxGapContainer::gapAfter(int number, int* found) {
  const int count = childsCount();
  for (int step = 1; step <= count; ++step) {
    // The search wraps round and skips slot 0. With a count of 4 and number 3 it tries 0, 1, 2 and
    // at last 3 itself, so a lone gap gets its own mouse back.
    const int n = (number + step) % count;
    auto* gap = n > 0 ? dynamic_cast<BoxGap*>(getChild(n)) : nullptr;
    if (gap != nullptr) {
      *found = n;
      return gap;
    }
  }
  return nullptr;
}

void BoxGapContainer::gapEndedDissapear() {
  if (mouseDisabled || currentActiveGap == nullptr) return;
  ConstraintedPoint* carried = currentActiveGap->candyPoint;
  // Cleared before the handover, since the next gap may be this same one and would otherwise lose
  // the candy it has just been given.
  currentActiveGap->candyPoint = nullptr;
  // gapAfter() writes the number only when it finds a gap.
  int number = currentActiveGapIndex;
  BoxGap* next = gapAfter(currentActiveGapIndex, &number);
  if (next == nullptr) return;
  currentActiveGap = next;
  currentActiveGapIndex = number;
  next->makeActiveWithMouse(gapMouse.get(), carried);
}
