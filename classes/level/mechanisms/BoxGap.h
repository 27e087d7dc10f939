#pragma once

#include "tillerkit/visual/BaseElement.h"

// A hole in the box from which a mouse reaches out and holds the candy.
//
// This is a stand-in until the box gaps are built: it keeps its place and
// its values and draws nothing. The working gap replaces it behind the same
// operations.
class BoxGap : public BaseElement {
public:
  // A gap at (x, y) whose mouse faces `angle` degrees, catching within
  // `radius`, active for `activeTime` seconds once the mouse is in it.
  static Ref<BoxGap> createWithPosXYAngleRadiusActiveTime(float x, float y, float angle,
                                                          float radius, float activeTime);

  float radius = 0;
  float activeTime = 0;
};
