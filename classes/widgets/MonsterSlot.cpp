/*
 * Fills the slot's rectangle, then draws the children through a scissor band placed by the
 * container's scroll.
 */
#include "classes/widgets/MonsterSlot.h"

#include <GLES/gl.h>

#include "classes/widgets/DeviceValues.h"
#include "platform/gl/GLBackend.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/support/GLDrawer.h"
#include "tillerkit/visual/ScrollableContainer.h"

void MonsterSlot::draw() {
  preDraw();
  gl().disable(GL_TEXTURE_2D);
  drawSolidRectangle(drawX, drawY, width, height, color);
  gl().enable(GL_TEXTURE_2D);
  gl().color4f(1, 1, 1, 1);
  const float scroll = c != nullptr ? c->getScroll().x : 0;
  // Leaving before postDraw means undoing preDraw's transformations and colour here.
  if (c == nullptr || scroll < s || scroll >= e) {
    // The figure is out of sight: only the window is drawn.
    restoreTransformations(this);
    restoreColor(this);
    return;
  }
  // Zero at mid-range: with s 100 and e 300, scroll 150 gives -50, which puts the band 50 further
  // right.
  const float m = scroll - (s + e) / 2;
  const float left = layoutFrameOffset().x + byArt(1, 2) * scissorRange - m;
  const float w = byArt(1, 2) * (scissorRange - 10);
  setScissorRectangle(left, 0, w, SCREEN_HEIGHT);
  gl().enable(GL_SCISSOR_TEST);
  postDraw();
  // Left enabled, the scissor would also clip whatever is drawn after this slot.
  gl().disable(GL_SCISSOR_TEST);
}
