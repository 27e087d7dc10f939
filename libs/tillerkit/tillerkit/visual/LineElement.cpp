/*
 * Turns texturing off for the line, then restores white and texturing for later drawing.
 */
#include "tillerkit/visual/LineElement.h"

#include "platform/gl/GLBackend.h"
#include "tillerkit/support/GLDrawer.h"

void LineElement::draw() {
  BaseElement::draw();
  gl().disable(GL_TEXTURE_2D);
  drawLine(drawX, drawY, x2, y2, color);
  gl().color4f(1, 1, 1, 1);
  gl().enable(GL_TEXTURE_2D);
}
