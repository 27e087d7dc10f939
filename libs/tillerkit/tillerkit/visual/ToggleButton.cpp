/*
 * Keeps two buttons as children and swaps them by flipping the enabled state of both, so one is
 * enabled as long as they are only changed together. Their presses arrive here under ids 0 and 1
 * and leave under the toggle's own id.
 */
#include "tillerkit/visual/ToggleButton.h"

ToggleButton::ToggleButton(BaseElement* up1, BaseElement* down1, BaseElement* up2,
                           BaseElement* down2, int buttonID)
    : buttonID(buttonID),
      b1(create<GenericButton>(up1, down1, 0)),
      b2(create<GenericButton>(up2, down2, 1)) {
  b1->parentAnchor = LEFT | TOP;
  b2->parentAnchor = LEFT | TOP;
  // The size comes from the first pair alone.
  width = b1->width;
  height = b1->height;
  addChildWithID(b1, 0);
  addChildWithID(b2, 1);
  b2->setEnabled(false);
  b1->setDelegate(this);
  b2->setDelegate(this);
}

void ToggleButton::onButtonPressed(int pressedID) {
  if (pressedID == 0 || pressedID == 1) {
    toggle();
  }
  ButtonDelegate::reportPress(delegate, buttonID);
}

void ToggleButton::toggle() {
  b1->setEnabled(!b1->isEnabled());
  b2->setEnabled(!b2->isEnabled());
}

bool ToggleButton::on() const {
  return b2->isEnabled();
}

void ToggleButton::setTouchIncreaseLeftRightTopBottom(float left, float right, float top,
                                                      float bottom) {
  // Both get the same margins, so switching does not change them.
  b1->setTouchIncreaseLeftRightTopBottom(left, right, top, bottom);
  b2->setTouchIncreaseLeftRightTopBottom(left, right, top, bottom);
}
