#pragma once

#include "tillerkit/base/Object.h"

class GLCanvas;

// The window's root view controller; its view is the GL canvas. Store pages
// and popovers are the game's own screens here, so nothing is ever presented
// over it and its delegate calls have nothing to dismiss.
class AppUIViewController : public Object {
public:
  GLCanvas* view() const { return view_.get(); }
  void setView(GLCanvas* view);

  // A store page closed.
  void productViewControllerDidFinish(Object* controller);
  // A popover closed; the controller is let go.
  void popoverControllerDidDismissPopover(Object* popover);

private:
  Ref<GLCanvas> view_;
};
