/*
 * Draws one quad of the texture scaled to the element's width and height, if that quad exists.
 */
#include "tillerkit/visual/StretchableImage.h"

#include "tillerkit/support/GLDrawer.h"

void StretchableImage::draw() {
  preDraw();
  if (checkQuad(quadToDraw) && texture->name() != Texture2D::kNoName) {
    drawImage(texture->name(), texture->quads[static_cast<size_t>(quadToDraw)], drawX, drawY, width,
              height);
  }
  postDraw();
}
