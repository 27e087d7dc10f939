#include "tillerkit/visual/TouchImage.h"

#include "tillerkit/base/Selector.h"

bool TouchImage::contains(float touchX, float touchY) const {
  return drawX <= touchX && touchX < drawX + width && drawY <= touchY && touchY < drawY + height;
}

bool TouchImage::onTouchDownXY(float touchX, float touchY) {
  BaseElement::onTouchDownXY(touchX, touchY);
  if (!contains(touchX, touchY)) {
    return false;
  }
  if (delegate != nullptr) {
    Ref<Object> hold = holdDuringCall(dynamic_cast<Object*>(delegate));
    delegate->onButtonPressed(bid);
  }
  return true;
}

bool TouchImage::onTouchUpXY(float touchX, float touchY) {
  return contains(touchX, touchY);
}
