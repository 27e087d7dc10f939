/*
 * Tests touch down and touch up against the same drawn box, but reports to the delegate only on
 * touch down, whatever the children answered.
 */
#include "tillerkit/visual/TouchImage.h"

bool TouchImage::contains(float touchX, float touchY) const {
  return drawX <= touchX && touchX < drawX + width && drawY <= touchY && touchY < drawY + height;
}

bool TouchImage::onTouchDownXY(float touchX, float touchY) {
  BaseElement::onTouchDownXY(touchX, touchY);
  if (!contains(touchX, touchY)) {
    return false;
  }
  ButtonDelegate::reportPress(delegate, bid);
  return true;
}

bool TouchImage::onTouchUpXY(float touchX, float touchY) {
  return contains(touchX, touchY);
}
