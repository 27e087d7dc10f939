#pragma once

#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/Image.h"

// The moving surface of a conveyor belt: one band section repeated along its
// height and scrolled by `offset`, so that the surface travels with what the
// belt carries. An automatic belt's sections carry an arrow in the direction
// of travel.
class TransporterPlate : public BaseElement {
public:
  // arrow: 0 none (a manual belt), 1 as drawn, -1 turned round.
  static Ref<TransporterPlate> createWithWidthHeightArrow(float width, float height, int arrow);

  Ref<Image> plateSection;  // drawn by hand, never a child
  Ref<Image> plateArrow;    // child of the section, or null
  float offset = 0;         // the surface's scroll, in scene units
  int arrow = 0;

  // The scroll is kept within the plate's height.
  void setOffset(float newOffset);
  void move(float distance);
  // The sections from the scroll offset down the plate: a cut one at the top,
  // whole ones, a cut one at the bottom.
  void draw() override;

private:
  // The section stretched along the plate to cover [top, top + length].
  void drawSection(float top, float length);
};
