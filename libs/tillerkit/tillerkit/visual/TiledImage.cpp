/*
 * Repeats one source rectangle of the texture over the element's box, between preDraw and
 * postDraw, which run even when there is nothing to draw.
 */
#include "tillerkit/visual/TiledImage.h"

#include "tillerkit/support/GLDrawer.h"

void TiledImage::draw() {
  preDraw();
  const bool whole = quadToDraw == -1 && texture;
  if (whole || checkQuad(quadToDraw)) {
    // For -1 the tile is the texture's full real size.
    const GLuint name = texture->getName();
    const Rectangle source = whole ? Rectangle{0, 0, static_cast<float>(texture->realWidth()),
                                               static_cast<float>(texture->realHeight())}
                                   : texture->quadRects[static_cast<size_t>(quadToDraw)];
    if (name != Texture2D::kNoName) {
      drawImageTiled(name, texture->invWidth(), texture->invHeight(), source, drawX, drawY, width,
                     height, texture->magnification());
    }
  }
  postDraw();
}
