#pragma once

#include "tillerkit/base/FrameworkTypes.h"
#include "tillerkit/base/Object.h"

// One segment of a finger's fading cut trail, in level coordinates.
class FingerCut : public Object {
public:
  Vector start;
  Vector end;
  float startSize = 0;
  float endSize = 0;
  RGBAColor c;
  float life = 0;  // counts down to 0, then the segment is dropped
};
