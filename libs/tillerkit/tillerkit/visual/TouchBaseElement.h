#pragma once

#include "tillerkit/base/FrameworkTypes.h"
#include "tillerkit/base/WeakRef.h"
#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/ButtonDelegate.h"

// An invisible touch area that reports a press on touch down. The area is the
// element's drawn box moved by (bbc.x, bbc.y) and grown by (bbc.w, bbc.h); it
// is half-open (left and top edges inside). An area more than half of whose
// width lies off the screen cannot be pressed, so rows scrolled mostly out of
// view ignore touches. Made with create<TouchBaseElement>() and set up through
// its fields.
class TouchBaseElement : public BaseElement {
public:
  int bid = 0;  // the id reported
  Rectangle bbc;
  WeakRef<ButtonDelegate> delegate;  // not retained; null once freed

  // Children first: when one handles the touch, so does this element.
  bool onTouchDownXY(float touchX, float touchY) override;
};
