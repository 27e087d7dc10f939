#include "classes/play/promo/MoreGamesScrollableContainer.h"

#include <cmath>

MoreGamesScrollableContainer::MoreGamesScrollableContainer(float w, float h, BaseElement* content)
    : ScrollableContainer(w, h, content) {}

Vector MoreGamesScrollableContainer::listOffset() const {
  if (scrollable == nullptr || !scrollable->container) return Vector{0, 0};
  return Vector{scrollable->container->x, scrollable->container->y};
}

// The shelf (this container's parent) sits on the box list's first page and
// follows its scroll.
void MoreGamesScrollableContainer::update(float dt) {
  if (scrollable != nullptr && scrollable->container && parent != nullptr) {
    parent->x = scrollable->container->x;
  }
  ScrollableContainer::update(dt);
}

bool MoreGamesScrollableContainer::onTouchDownXY(float touchX, float touchY) {
  const Vector offset = listOffset();
  const float left = drawX + offset.x;
  const float top = drawY + offset.y;
  if (touchX < left || touchX >= left + width || touchY < top || touchY >= top + height) {
    touchDownOn_.reset();
    return false;
  }
  touchDownOn_ = Vector{touchX, touchY};
  if (scrollable != nullptr) scrollable->onTouchDownXY(touchX, touchY);
  return ScrollableContainer::onTouchDownXY(touchX, touchY);
}

// Each step of the drag goes to one of the two scrolls, the one it runs along.
bool MoreGamesScrollableContainer::onTouchMoveXY(float touchX, float touchY) {
  if (!touchDownOn_) return false;
  const Vector previous = *touchDownOn_;
  touchDownOn_ = Vector{touchX, touchY};
  if (std::fabs(touchX - previous.x) > std::fabs(touchY - previous.y)) {
    if (scrollable != nullptr) scrollable->dragStart.x = previous.x;
    passTouches = false;
    // The shelf stays where it is: its drag goes on from this point.
    dragStart = previous;
    ScrollableContainer::onTouchMoveXY(previous.x, previous.y);
    return false;
  }
  // The upright drag is the shelf's: the box list behind, which saw only the
  // touch's down, must not take it for a tap when it is lifted.
  if (scrollable != nullptr) scrollable->touchTimer = 0;
  dragStart.y = previous.y;
  return ScrollableContainer::onTouchMoveXY(touchX, touchY);
}

bool MoreGamesScrollableContainer::onTouchUpXY(float touchX, float touchY) {
  touchDownOn_.reset();
  if (scrollable != nullptr) scrollable->onTouchUpXY(touchX, touchY);
  return ScrollableContainer::onTouchUpXY(touchX, touchY);
}
