/*
 * Shifts a screen-sized element's children by the layout frame's offset, both when drawn and when
 * touched. Drawing adds the offset and the touch methods subtract it before handing over to
 * BaseElement, so the two must stay opposite or touches would miss what is seen.
 */
#include "classes/widgets/LayoutFrame.h"

#include "classes/widgets/DeviceValues.h"
#include "platform/gl/GLBackend.h"

LayoutFrame::LayoutFrame() { setSize(Vector{SCREEN_WIDTH, SCREEN_HEIGHT}); }

void LayoutFrame::draw() {
  const Vector offset = layoutFrameOffset();
  // Push and pop enclose the shift, so elements drawn later are not moved by it.
  gl().pushMatrix();
  gl().translatef(offset.x, offset.y, 0);
  BaseElement::draw();
  gl().popMatrix();
}

bool LayoutFrame::onTouchDownXY(float touchX, float touchY) {
  const Vector offset = layoutFrameOffset();
  return BaseElement::onTouchDownXY(touchX - offset.x, touchY - offset.y);
}

bool LayoutFrame::onTouchUpXY(float touchX, float touchY) {
  const Vector offset = layoutFrameOffset();
  return BaseElement::onTouchUpXY(touchX - offset.x, touchY - offset.y);
}

bool LayoutFrame::onTouchMoveXY(float touchX, float touchY) {
  const Vector offset = layoutFrameOffset();
  return BaseElement::onTouchMoveXY(touchX - offset.x, touchY - offset.y);
}
