#pragma once

#include "tillerkit/visual/GenericButton.h"

// Told by a lift where its knob was dragged and when it was let go. Both
// calls do nothing unless overridden.
class LiftDelegate {
public:
  virtual ~LiftDelegate() = default;
  // The knob now lies at these fractions (0..1) of its ranges.
  virtual void percentXY(float /*px*/, float /*py*/) {}
  // The knob was let go after a press.
  virtual void touchContainer() {}
};

// The knob of a scrollbar: a button that the finger drags within
// [minX, maxX] x [minY, maxY] of its parent, reporting its place as fractions
// of those ranges while it is pressed.
class Lift : public GenericButton {
public:
  using GenericButton::GenericButton;

  float startX = 0;  // from the knob to the finger at touch-down
  float startY = 0;
  LiftDelegate* liftDelegate = nullptr;  // not retained
  float minX = 0;
  float maxX = 0;
  float minY = 0;
  float maxY = 0;
  float xPercent = 0;  // the place last reported
  float yPercent = 0;

  bool onTouchDownXY(float touchX, float touchY) override;
  // While pressed the knob follows the finger, kept in its ranges.
  bool onTouchMoveXY(float touchX, float touchY) override;
  // A release that presses the knob tells the delegate to settle.
  bool onTouchUpXY(float touchX, float touchY) override;
};
