/*
 * Turns touches into a press through a two-value state, enabling child 0 while it is 0 and child 1
 * while it is 1. A touch down inside the zone sets state 1, and moves and releases count only in
 * that state, so a press must begin on the button. Leaving the zone, widened by then, returns to
 * 0, and coming back does not resume the press. A release inside the widened zone reports it to
 * the delegate or the handler.
 */
#include "tillerkit/visual/GenericButton.h"

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/XMLNode.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/LayoutErrors.h"

namespace {

// Extra room around the zone for a finger that drifts while pressing.
constexpr float kTouchSlack = 15;

enum Slot { kUp = 0, kDown = 1 };

// The child in that slot, or null (without a report) when there is none yet.
BaseElement* childInSlot(BaseElement& button, int slot) {
  return slot < button.childsCount() ? button.getChild(slot) : nullptr;
}

}  // namespace

GenericButton::GenericButton(int buttonID) : buttonID(buttonID) {}

GenericButton::GenericButton(BaseElement* up, BaseElement* down, int buttonID)
    : GenericButton(buttonID) {
  addChildWithID(up, kUp);
  addChildWithID(down, kDown);
  setState(0);
}

Ref<GenericButton> GenericButton::createWithTextureUpDownID(Texture2D* up, Texture2D* down,
                                                            int buttonID) {
  Ref<Image> upImage = Image::create(up);
  Ref<Image> downImage = Image::create(down);
  if (!upImage || !downImage) {
    return nullptr;
  }
  return create<GenericButton>(upImage.get(), downImage.get(), buttonID);
}

Ref<BaseElement> GenericButton::createFromXML(XMLNode* node) {
  // A node without the attribute still makes a button, with id 0.
  const int id = requireLayoutAttribute(node, "buttonID") ? node->intAttr("buttonID") : 0;
  return create<GenericButton>(id);
}

void GenericButton::addChildWithID(BaseElement* child, int childID) {
  if (childs->count() > 2) {
    reportAssertion("Assert");
  }
  BaseElement::addChildWithID(child, childID);
  if (child == nullptr || childID < 0) {
    return;  // reported by the base
  }
  child->parentAnchor = LEFT | TOP;
  // The button takes its size from the down child alone. Resetting the state here disables that
  // child as soon as it is added, leaving the up child showing.
  if (childID == kDown) {
    width = child->width;
    height = child->height;
    setState(0);
  }
}

void GenericButton::setState(int newState) {
  if (newState != 0 && newState != 1) {
    reportAssertion("Assert");
  }
  state = newState;
  if (BaseElement* up = childInSlot(*this, kUp)) {
    up->setEnabled(newState == 0);
  }
  if (BaseElement* down = childInSlot(*this, kDown)) {
    down->setEnabled(newState == 1);
  }
}

bool GenericButton::isInTouchZoneXYForTouchDown(float touchX, float touchY, bool touchDown) {
  const float slack = touchDown ? 0 : kTouchSlack;
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
  // A width of -1 marks that no forced zone is set, so the zone comes from the button's size and
  // its touch increases.
  if (forcedTouchZone.w == -1) {
    left = drawX - touchLeftInc - slack;
    top = drawY - touchTopInc - slack;
    // The left edge has already moved out, so its slack and increase are added back. With drawX
    // 100, width 50, increases 5 and 10 and slack 15, left is 80 and right is 175.
    right = left + 2 * slack + width + touchLeftInc + touchRightInc;
    bottom = top + 2 * slack + height + touchTopInc + touchBottomInc;
  } else {
    // A forced zone is relative to the drawn position and ignores the size and the increases.
    left = drawX + forcedTouchZone.x - slack;
    top = drawY + forcedTouchZone.y - slack;
    right = left + 2 * slack + forcedTouchZone.w;
    bottom = top + 2 * slack + forcedTouchZone.h;
  }
  // Right and bottom edges are excluded, so zones that meet at an edge do not both claim a touch
  // on it.
  return left <= touchX && touchX < right && top <= touchY && touchY < bottom;
}

void GenericButton::setTouchIncreaseLeftRightTopBottom(float left, float right, float top,
                                                       float bottom) {
  touchLeftInc = left;
  touchRightInc = right;
  touchTopInc = top;
  touchBottomInc = bottom;
}

bool GenericButton::onTouchDownXY(float touchX, float touchY) {
  BaseElement::onTouchDownXY(touchX, touchY);
  // Requiring state 0 keeps a second touch from starting another press.
  if (state == 0 && isInTouchZoneXYForTouchDown(touchX, touchY, true)) {
    setState(1);
    return true;
  }
  return false;
}

bool GenericButton::onTouchMoveXY(float touchX, float touchY) {
  BaseElement::onTouchMoveXY(touchX, touchY);
  if (state != 1) {
    return false;
  }
  if (isInTouchZoneXYForTouchDown(touchX, touchY, false)) {
    return true;
  }
  setState(0);  // the finger left: the press is abandoned
  return false;
}

bool GenericButton::onTouchUpXY(float touchX, float touchY) {
  BaseElement::onTouchUpXY(touchX, touchY);
  if (state != 1) {
    return false;
  }
  // The state is reset before the report, so a handler finds the button already released.
  setState(0);
  if (!isInTouchZoneXYForTouchDown(touchX, touchY, false)) {
    return false;
  }
  reportPress();
  return true;
}

void GenericButton::reportPress() {
  // A delegate takes precedence: while one is set, onPressHandler is not called.
  if (ButtonDelegate* target = delegate.get()) {
    ButtonDelegate::reportPress(target, buttonID);
  } else if (onPressHandler) {
    // The handler may replace itself.
    const std::function<void(GenericButton*)> handler = onPressHandler;
    handler(this);
  }
}
