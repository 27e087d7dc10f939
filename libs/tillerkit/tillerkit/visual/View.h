#pragma once

#include <GLES/gl.h>

#include "tillerkit/visual/BaseElement.h"

// The full-screen root element of a screen, shown and hidden by its
// controller. Made at the game screen's size (SCREEN_WIDTH x SCREEN_HEIGHT),
// so the device flags must be set first.
//
// draw() sets up what the element tree expects: opaque white, texturing and
// blending on (source alpha, one minus source alpha); it draws the tree and
// turns texturing and blending off again.
class View : public BaseElement {
public:
  View();

  void draw() override;

protected:
  // The tree drawn between the state set-up and tear-down above, with the
  // blend factors (sourceFactor, one minus source alpha).
  void drawTreeBlending(GLenum sourceFactor);
};
