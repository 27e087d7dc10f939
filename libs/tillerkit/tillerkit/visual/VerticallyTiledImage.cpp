/*
 * Draws a column from three atlas quads whose indices are checked once, when they are set. draw()
 * compares the height with the two ends: if they fit, drawFull fills the space between them with
 * the centre, otherwise drawCut shortens the ends. Both use the horizontal offsets computed when
 * the quads were set.
 */
#include "tillerkit/visual/VerticallyTiledImage.h"

#include <algorithm>

#include "tillerkit/support/GLDrawer.h"

namespace {

enum Part { kTop = 0, kCentre = 1, kBottom = 2 };

}  // namespace

VerticallyTiledImage::VerticallyTiledImage(Texture2D* texture) : Image(texture) {}

void VerticallyTiledImage::setTileVerticallyTopCenterBottom(int t, int c, int b) {
  const int parts[3] = {t, c, b};
  // All three are checked before any is stored, so draw() need only test the top index.
  for (int q : parts) {
    if (!checkQuad(q)) {
      return;
    }
  }
  float widest = 0;
  for (int i = 0; i < 3; ++i) {
    tiles[i] = parts[i];
    widest = std::max(widest, texture->quadRects[static_cast<size_t>(parts[i])].w);
  }
  width = widest;
  for (int i = 0; i < 3; ++i) {
    // Half the spare width goes on each side: a 30 wide part in a 40 wide column starts at 5.
    offsets[i] = (width - texture->quadRects[static_cast<size_t>(tiles[i])].w) * 0.5f;
  }
}

void VerticallyTiledImage::setHeight(int h) {
  // An odd h gains one, so 7 becomes 8 while 8 stays.
  height = static_cast<float>(h + (h & 1));
}

void VerticallyTiledImage::draw() {
  preDraw();
  // Tiles are only ever stored all valid together.
  if (tiles[kTop] != -1 && texture->getName() != Texture2D::kNoName) {
    const float hT = texture->quadRects[static_cast<size_t>(tiles[kTop])].h;
    const float hB = texture->quadRects[static_cast<size_t>(tiles[kBottom])].h;
    const float centreHeight = height - (hT + hB);
    if (centreHeight >= 0) {
      drawFull(centreHeight);
    } else {
      drawCut();
    }
  }
  postDraw();
}

void VerticallyTiledImage::drawFull(float centreHeight) {
  const Rectangle& centre = texture->quadRects[static_cast<size_t>(tiles[kCentre])];
  const float hT = texture->quadRects[static_cast<size_t>(tiles[kTop])].h;
  drawTextureQuadJoined(texture, tiles[kTop], drawX + offsets[kTop], drawY, BOTTOM);
  drawImageTiled(texture->getName(), texture->invWidth(), texture->invHeight(), centre,
                 drawX + offsets[kCentre], drawY + hT, width, centreHeight,
                 texture->magnification());
  drawTextureQuadJoined(texture, tiles[kBottom], drawX + offsets[kBottom],
                        drawY + hT + centreHeight, TOP);
}

void VerticallyTiledImage::drawCut() {
  const Rectangle& top = texture->quadRects[static_cast<size_t>(tiles[kTop])];
  const Rectangle& bottom = texture->quadRects[static_cast<size_t>(tiles[kBottom])];
  // The top gets at most half the height and the bottom what remains. With ends 4 and 40 high and
  // a height of 30, a is 4 and b is 26. A zero or negative height draws neither.
  const float a = std::min(top.h, height * 0.5f);
  const float b = std::min(bottom.h, height - a);
  if (a > 0) {
    drawTexturePart(texture, top.x, top.y, top.w, a, drawX + offsets[kTop], drawY);
  }
  if (b > 0) {
    // The bottom end's lowest rows.
    drawTexturePart(texture, bottom.x, bottom.y + bottom.h - b, bottom.w, b,
                    drawX + offsets[kBottom], drawY + a);
  }
}
