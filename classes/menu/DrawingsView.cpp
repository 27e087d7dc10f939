/*
 * Layers a drawing's popup over the album by means of one pointer, which the drawing's own
 * callbacks set and clear. Drawing and touch routing both depend on it.
 */
#include "classes/menu/DrawingsView.h"

#include "platform/gl/GLBackend.h"

void DrawingsView::draw() {
  MenuView::draw();
  // A set pointer is enough for drawing; touches also need the popup to report itself open.
  if (ad == nullptr) return;
  gl().color4f(1, 1, 1, 1);
  gl().enable(GL_TEXTURE_2D);
  gl().enable(GL_BLEND);
  gl().blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  ad->drawDrawing();
  gl().disable(GL_TEXTURE_2D);
  gl().disable(GL_BLEND);
}

bool DrawingsView::onTouchDownXY(float touchX, float touchY) {
  return popupTakesTouches() ? ad->onTouchDownXY(touchX, touchY)
                             : MenuView::onTouchDownXY(touchX, touchY);
}

bool DrawingsView::onTouchMoveXY(float touchX, float touchY) {
  return popupTakesTouches() ? ad->onTouchMoveXY(touchX, touchY)
                             : MenuView::onTouchMoveXY(touchX, touchY);
}

bool DrawingsView::onTouchUpXY(float touchX, float touchY) {
  return popupTakesTouches() ? ad->onTouchUpXY(touchX, touchY)
                             : MenuView::onTouchUpXY(touchX, touchY);
}

void DrawingsView::drawingHidden(Drawing* drawing) {
  // A drawing that hides after another has opened must not close the newer popup.
  if (ad == drawing) ad = nullptr;
}

void DrawingsView::drawingFound(Drawing* /*drawing*/) {
  if (onDrawingFound) onDrawingFound();
}
