/*
 * Answers a touch down by asking the children first, then testing its own shifted box and how much
 * of that is on screen.
 */
#include "tillerkit/visual/TouchBaseElement.h"

#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/MathHelpers.h"

bool TouchBaseElement::onTouchDownXY(float touchX, float touchY) {
  if (BaseElement::onTouchDownXY(touchX, touchY)) {
    return true;
  }
  const Rectangle area{drawX + bbc.x, drawY + bbc.y, width + bbc.w, height + bbc.h};
  const bool inside =
      area.x <= touchX && touchX < area.x + area.w && area.y <= touchY && touchY < area.y + area.h;
  if (!inside) {
    return false;
  }
  const Rectangle onScreen =
      rectInRectIntersection(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, area.x, area.y, area.w, area.h);
  // Exactly half is refused too: an area 100 wide needs more than 50 on screen.
  if (static_cast<double>(onScreen.w) <= static_cast<double>(area.w) * 0.5) {
    return false;
  }
  ButtonDelegate::reportPress(delegate, bid);
  return true;
}
