#pragma once

#include <functional>

#include "classes/level/objects/Drawing.h"
#include "tillerkit/visual/MenuView.h"

// The drawings album's view: it draws the open drawing's popup over
// everything and gives it every touch while it is open.
class DrawingsView : public MenuView, public DrawingDelegate {
public:
  void draw() override;
  bool onTouchDownXY(float touchX, float touchY) override;
  bool onTouchMoveXY(float touchX, float touchY) override;
  bool onTouchUpXY(float touchX, float touchY) override;

  void drawingShowing(Drawing* drawing) override { ad = drawing; }
  void drawingHidden(Drawing* drawing) override;
  void drawingFound(Drawing* drawing) override;

  Drawing* openDrawing() const { return ad; }
  // Told when the social page has found picture 0 (the album's count).
  std::function<void()> onDrawingFound;

private:
  bool popupTakesTouches() const { return ad != nullptr && ad->isOpen(); }

  Drawing* ad = nullptr;  // the drawing whose popup is open (in the tree)
};
