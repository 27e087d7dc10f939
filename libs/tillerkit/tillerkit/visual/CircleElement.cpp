/*
 * Draws a circle in the element's colour between preDraw and postDraw, with texturing off for the
 * circle and on again for the children.
 */
#include "tillerkit/visual/CircleElement.h"

#include <algorithm>

#include "platform/gl/GLBackend.h"
#include "tillerkit/support/GLDrawer.h"

void CircleElement::draw() {
  preDraw();
  gl().disable(GL_TEXTURE_2D);
  const float r = std::min(width, height) * 0.5f;
  if (solid) {
    drawSolidCircle(drawX + r, drawY + r, r, vertextCount, color);
  } else {
    drawCircle(drawX + r, drawY + r, r, vertextCount, color);
  }
  gl().enable(GL_TEXTURE_2D);
  gl().color4f(1, 1, 1, 1);
  postDraw();
}
