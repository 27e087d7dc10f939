#pragma once

#include "tillerkit/visual/BaseElement.h"

// An element that draws its box, filled or outlined, in its colour:
// backgrounds, overlays and dimming veils.
class RectangleElement : public BaseElement {
public:
  bool solid = true;  // filled; an outline when false

  // The box (drawX, drawY, width, height) between preDraw() and postDraw().
  // The colour is opaque white again before the children draw, so they are
  // never tinted by the rectangle.
  void draw() override;
};
