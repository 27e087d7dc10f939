#pragma once

#include "tillerkit/visual/BaseElement.h"

// The glowing frame drawn round a surface the candy bounces off while the
// superpower field is on (the level's bounds, each spike bar). Its owner
// fades and scales it.
class BoundsAnimations {
public:
  static constexpr int RESOURCE = 19;
  static constexpr int CORNER_QUAD = 3;
  static constexpr int HORIZONTAL_EDGE_QUAD = 4;
  static constexpr int VERTICAL_EDGE_QUAD = 5;

  // A plain element of w × h whose children are the frame: the corner quad
  // mirrored into the four corners, the edge quads stretched along the sides
  // between them. Each part keeps the offset it has in the frame picture.
  static Ref<BaseElement> createWithWidthHeight(int w, int h);

  BoundsAnimations() = delete;
};
