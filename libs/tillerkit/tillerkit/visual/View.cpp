/*
 * Brackets the tree's drawing, preDraw then postDraw, with GL state set before and switched off
 * after, so code drawing later must enable texturing and blending itself.
 */
#include "tillerkit/visual/View.h"

#include "platform/gl/GLBackend.h"
#include "tillerkit/base/DeviceFlags.h"

View::View() {
  width = SCREEN_WIDTH;
  height = SCREEN_HEIGHT;
}

void View::draw() { drawTreeBlending(GL_SRC_ALPHA); }

void View::drawTreeBlending(GLenum sourceFactor) {
  gl().color4f(1, 1, 1, 1);
  gl().enable(GL_TEXTURE_2D);
  gl().enable(GL_BLEND);
  gl().blendFunc(sourceFactor, GL_ONE_MINUS_SRC_ALPHA);
  preDraw();
  postDraw();
  gl().disable(GL_TEXTURE_2D);
  gl().disable(GL_BLEND);
}
