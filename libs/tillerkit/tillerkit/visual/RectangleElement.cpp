/*
 * Draws one untextured box, switching texturing off only for the fill or outline, so that what is
 * drawn afterwards can use textures.
 */
#include "tillerkit/visual/RectangleElement.h"

#include "platform/gl/GLBackend.h"
#include "tillerkit/support/GLDrawer.h"

void RectangleElement::draw() {
  preDraw();
  gl().disable(GL_TEXTURE_2D);
  if (solid) {
    drawSolidRectangle(drawX, drawY, width, height, color);
  } else {
    drawRectangle(drawX, drawY, width, height, color);
  }
  gl().enable(GL_TEXTURE_2D);
  gl().color4f(1, 1, 1, 1);
  postDraw();
}
