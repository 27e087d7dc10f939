/*
 * Walks an element's children for updates, touches, show and hide, name search and bounds, and
 * adds and removes them. Children sit in numbered slots of one array; a slot can be empty, so the
 * walks skip null. Touches go from the last slot down, the reverse of the drawing order, so the
 * topmost child is asked first. The update, touch and show/hide walks hold a reference to the
 * child they call, because the call may take it out of its slot.
 */
#include <algorithm>

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/Timeline.h"

// Slots are read directly. An id at or above the current count answers null
// without a report: a walk reads the count once, and a callback may have
// replaced the whole array (removeAllChilds) in the meantime.
BaseElement* BaseElement::childSlot(int childID) const {
  if (childID >= childs->count()) {
    return nullptr;
  }
  return static_cast<BaseElement*>(childs->objectAtIndex(childID));
}

// Scheduled removals are carried out here, in place of the child's own update. The count is read
// once, so a child appended during the walk waits for the next call. The element's own timeline
// comes after the children, so one stopped by a child's update does not advance in the same call.
void BaseElement::update(float dt) {
  const int n = childs->count();
  for (int i = 0; i < n; ++i) {
    BaseElement* child = childSlot(i);
    if (child == nullptr) {
      continue;
    }
    Ref<BaseElement> hold(child);
    if (child->removalScheduled) {
      removeChild(child);
    } else if (child->updateable) {
      child->update(dt);
    }
  }
  if (currentTimeline != nullptr && currentTimelineIndex != -1) {
    updateTimeline(currentTimeline, dt);
  }
}

// A child that handles the touch ends the walk unless passTouchEventsToAllChilds is set; then the
// remaining touchable children are asked too, and one true answer is enough for the result.
bool BaseElement::walkTouch(TouchOperation operation, float touchX, float touchY) {
  bool handled = false;
  for (int i = childs->count() - 1; i >= 0; --i) {
    BaseElement* child = childSlot(i);
    if (child == nullptr || !child->touchable) {
      continue;
    }
    Ref<BaseElement> hold(child);
    if ((child->*operation)(touchX, touchY)) {
      handled = true;
      if (!passTouchEventsToAllChilds) {
        break;
      }
    }
  }
  return handled;
}

bool BaseElement::onTouchDownXY(float touchX, float touchY) {
  return walkTouch(&BaseElement::onTouchDownXY, touchX, touchY);
}

bool BaseElement::onTouchUpXY(float touchX, float touchY) {
  return walkTouch(&BaseElement::onTouchUpXY, touchX, touchY);
}

bool BaseElement::onTouchMoveXY(float touchX, float touchY) {
  return walkTouch(&BaseElement::onTouchMoveXY, touchX, touchY);
}

void BaseElement::forwardToVisibleChilds(void (BaseElement::*hook)()) {
  const int n = childs->count();
  for (int i = 0; i < n; ++i) {
    BaseElement* child = childSlot(i);
    if (child != nullptr && child->visible) {
      Ref<BaseElement> hold(child);
      (child->*hook)();
    }
  }
}

void BaseElement::show() { forwardToVisibleChilds(&BaseElement::show); }

void BaseElement::hide() { forwardToVisibleChilds(&BaseElement::hide); }

// Depth-first search that does not test the element itself. The whole subtree of slot 0 comes
// before slot 1, so with duplicate names a grandchild under slot 0 wins over the child in slot 1.
BaseElement* BaseElement::getChildWithName(std::string_view childName) {
  if (childName.empty()) {
    reportAssertion("Assert");
    return nullptr;
  }
  const int n = childs->count();
  for (int i = 0; i < n; ++i) {
    BaseElement* child = childSlot(i);
    if (child == nullptr) {
      continue;
    }
    if (child->name == childName) {
      return child;
    }
    if (BaseElement* found = child->getChildWithName(childName)) {
      return found;
    }
  }
  return nullptr;
}

// The box can only grow, since it starts as the element's own. With drawX 10 and width 20, a child
// spanning 0 to 50 gives left 0, right 50 and width 50. The new size is written after the loop, so
// all children are placed against the old one.
void BaseElement::setSizeToChildsBounds() {
  calculateTopLeft(this);
  float left = drawX;
  float top = drawY;
  float right = drawX + width;
  float bottom = drawY + height;
  const int n = childs->count();
  for (int i = 0; i < n; ++i) {
    BaseElement* child = childSlot(i);
    if (child == nullptr) {
      continue;
    }
    calculateTopLeft(child);
    left = std::min(left, child->drawX);
    top = std::min(top, child->drawY);
    right = std::max(right, child->drawX + child->width);
    bottom = std::max(bottom, child->drawY + child->height);
  }
  width = right - left;
  height = bottom - top;
}

int BaseElement::addChild(BaseElement* child) {
  if (child == nullptr) {
    reportAssertion("Assert");
    return -1;
  }
  // An empty slot is reused first, so the new child may be drawn below existing ones;
  // addChildTopmost takes the index past the last slot instead.
  const int childID = childs->getFirstEmptyIndex();
  addChildWithID(child, childID);
  return childID;
}

int BaseElement::addChildTopmost(BaseElement* child) {
  if (child == nullptr) {
    reportAssertion("Assert");
    return -1;
  }
  const int childID = childs->count();
  addChildWithID(child, childID);
  return childID;
}

void BaseElement::addChildWithID(BaseElement* child, int childID) {
  if (child == nullptr || childID < 0) {
    reportAssertion("Assert");
    return;
  }
  Ref<BaseElement> hold(child);
  if (BaseElement* previous = childSlot(childID)) {
    // The new child takes the slot; the one it replaces is no longer ours.
    reportAssertion("Assert");
    // A child put again into its own slot keeps its parent link, as does one that has since moved
    // to another parent.
    if (previous != child && previous->parent == this) {
      previous->setParent(nullptr);
    }
  }
  child->setParent(this);
  childs->setObjectAt(child, childID);
}

void BaseElement::removeChildWithID(int childID) {
  if (childID < 0 || childID >= childs->count()) {
    reportAssertion("Assert");
    return;
  }
  BaseElement* child = childSlot(childID);
  if (child == nullptr) {
    reportAssertion("Assert");
    return;
  }
  // The slot may own the last reference, and the child is still used below.
  Ref<BaseElement> hold(child);
  if (child->parent == nullptr) {
    reportAssertion("Assert");
  }
  child->setParent(nullptr);
  childs->unsetObjectAtIndex(childID);
}

void BaseElement::removeChild(BaseElement* child) {
  const int childID = child != nullptr ? childs->getObjectIndex(child) : -1;
  if (childID < 0) {
    reportAssertion("Assert");
    return;
  }
  removeChildWithID(childID);
}

void BaseElement::removeChildWithName(std::string_view childName) {
  if (childName.empty()) {
    reportAssertion("Assert");
    return;
  }
  if (BaseElement* child = getChildWithName(childName)) {
    removeChild(child);
  }
}

void BaseElement::removeAllChilds() {
  for (Object* o : *childs) {
    auto* child = static_cast<BaseElement*>(o);
    if (child != nullptr && child->parent == this) {
      child->setParent(nullptr);
    }
  }
  childs = create<DynamicArray>();
}

BaseElement* BaseElement::getChild(int childID) {
  return static_cast<BaseElement*>(childs->objectAtIndex(childID));
}

int BaseElement::childsCount() { return childs->count(); }

DynamicArray* BaseElement::getChilds() { return childs.get(); }
