#pragma once

#include "tillerkit/visual/BaseElement.h"

// An element that draws a circle, filled or outlined, in its colour. The
// circle's diameter is the smaller side of the box and it touches the box's
// top and left edges.
class CircleElement : public BaseElement {
public:
  bool solid = true;      // filled; an outline when false
  int vertextCount = 32;  // points on the circle

  // The circle between preDraw() and postDraw(); the colour is opaque white
  // again before the children draw.
  void draw() override;
};
