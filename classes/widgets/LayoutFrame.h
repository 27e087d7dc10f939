#pragma once

#include "tillerkit/visual/BaseElement.h"

// A screen-wide layout as the art places it: its children stand where the
// retina phone's pictures put them (quad offsets, positions on that
// phone's screen). A tablet's screen is larger than that frame: there the
// layout stands centred, its children drawn moved to the frame's place and
// given touches moved back, so that nothing inside needs to know. On a
// phone it changes nothing.
class LayoutFrame : public BaseElement {
public:
  // As large as the screen.
  LayoutFrame();

  void draw() override;
  bool onTouchDownXY(float touchX, float touchY) override;
  bool onTouchUpXY(float touchX, float touchY) override;
  bool onTouchMoveXY(float touchX, float touchY) override;
};
