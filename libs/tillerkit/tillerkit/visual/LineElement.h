#pragma once

#include "tillerkit/visual/BaseElement.h"

// An element that draws a line from its top-left corner to (x2, y2), in its
// colour.
class LineElement : public BaseElement {
public:
  // The end point in screen points, not relative to the element; owners set
  // it directly.
  float x2 = 0;
  float y2 = 0;

  // The whole element first (transform, children, restore), then the line:
  // it lies over the children and ignores the element's rotation, scale and
  // skew.
  void draw() override;
};
