/*
 * Draws a horizontal bar from two end quads and a repeated centre quad of one atlas. The setters
 * store the quads, the bar's height and the offsets that centre each part; draw() then compares
 * the current width with the two ends and picks drawFull() or drawCut(). The quads must be set
 * before anything of the bar is drawn.
 */
#include "tillerkit/visual/HorizontallyTiledImage.h"

#include <algorithm>

#include "platform/gl/GLBackend.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/support/GLDrawer.h"

namespace {

enum Part { kLeft = 0, kCentre = 1, kRight = 2 };

}  // namespace

HorizontallyTiledImage::HorizontallyTiledImage(Texture2D* texture) : Image(texture) {}

void HorizontallyTiledImage::setTileHorizontallyLeftCenterRight(int l, int c, int r) {
  const int parts[3] = {l, c, r};
  // All three are checked before any is stored, so a bad index leaves the former tiles, height and
  // offsets whole.
  for (int q : parts) {
    if (!checkQuad(q)) {
      return;
    }
  }
  float tallest = 0;
  for (int i = 0; i < 3; ++i) {
    tiles[i] = parts[i];
    tallest = std::max(tallest, texture->quadRects[static_cast<size_t>(parts[i])].h);
  }
  height = tallest;
  for (int i = 0; i < 3; ++i) {
    // Half the spare height goes above each part: heights 20, 16 and 10 give height 20 and offsets
    // 0, 2 and 5.
    offsets[i] = (height - texture->quadRects[static_cast<size_t>(tiles[i])].h) * 0.5f;
  }
  rightIsInvertedLeft = false;
}

void HorizontallyTiledImage::setTileHorizontallyLeftCenter(int l, int c) {
  setTileHorizontallyLeftCenterRight(l, c, l);
  // Set after the call, which clears the flag.
  rightIsInvertedLeft = true;
}

void HorizontallyTiledImage::draw() {
  preDraw();
  // Tiles are only ever stored all valid together.
  if (tiles[kLeft] != -1 && texture->getName() != Texture2D::kNoName) {
    const float wL = texture->quadRects[static_cast<size_t>(tiles[kLeft])].w;
    const float wR = texture->quadRects[static_cast<size_t>(tiles[kRight])].w;
    // Width 100 with ends of 20 and 30 leaves 50 for the centre. At exactly 0 the ends just meet
    // and still count as full; below 0 they have to be cut.
    const float centreWidth = width - (wL + wR);
    if (centreWidth >= 0) {
      drawFull(centreWidth);
    } else {
      drawCut();
    }
  }
  postDraw();
}

void HorizontallyTiledImage::drawFull(float centreWidth) {
  const Rectangle& centre = texture->quadRects[static_cast<size_t>(tiles[kCentre])];
  const float wL = texture->quadRects[static_cast<size_t>(tiles[kLeft])].w;
  const float wR = texture->quadRects[static_cast<size_t>(tiles[kRight])].w;
  // The last argument names the side that meets the centre: RIGHT for the left end, LEFT for an
  // unmirrored right end.
  drawTextureQuadJoined(texture, tiles[kLeft], drawX, drawY + offsets[kLeft], RIGHT);
  drawImageTiled(texture->getName(), texture->invWidth(), texture->invHeight(), centre, drawX + wL,
                 drawY + offsets[kCentre], centreWidth, height, texture->magnification());
  if (rightIsInvertedLeft) {
    // Mirrored about the element's right edge: the quad's outer edge lands there.
    gl().pushMatrix();
    // With ends of 20, a centre of 50 and drawX 0 the origin moves to 90, and the flip sends local
    // x 0 to 20 onto 90 down to 70. The joined side stays RIGHT because it is named before the
    // flip.
    gl().translatef(drawX + wL + centreWidth + wR, 0, 0);
    gl().scalef(-1, 1, 1);
    drawTextureQuadJoined(texture, tiles[kRight], 0, drawY + offsets[kLeft], RIGHT);
    gl().popMatrix();
  } else {
    drawTextureQuadJoined(texture, tiles[kRight], drawX + wL + centreWidth, drawY + offsets[kRight],
                          LEFT);
  }
}

void HorizontallyTiledImage::drawCut() {
  const Rectangle& left = texture->quadRects[static_cast<size_t>(tiles[kLeft])];
  const Rectangle& right = texture->quadRects[static_cast<size_t>(tiles[kRight])];
  const GLuint name = texture->getName();
  // The left end gets at most half the width and the right end at most what is left. Ends of 20
  // and 30 in a width of 30 give a = 15 and b = 15; ends of 10 and 40 give a = 10 and b = 20. A
  // width of 0 or less draws nothing.
  const float a = std::min(left.w, width * 0.5f);
  const float b = std::min(right.w, width - a);
  if (a > 0) {
    drawImagePart(name, texture->invWidth(), texture->invHeight(),
                  Rectangle{left.x, left.y, a, left.h}, drawX, drawY + offsets[kLeft]);
  }
  if (b > 0) {
    // The right end's outer columns, never mirrored.
    drawImagePart(name, texture->invWidth(), texture->invHeight(),
                  Rectangle{right.x + right.w - b, right.y, b, right.h}, drawX + a,
                  drawY + offsets[kRight]);
  }
}
