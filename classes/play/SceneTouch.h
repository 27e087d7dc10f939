#pragma once

#include "tillerkit/base/FrameworkTypes.h"
#include "tillerkit/base/Object.h"

// One finger's point as the level controller hands it to the scene: the
// point in game coordinates and the finger index (0 to 4).
class SceneTouch : public Object {
public:
  SceneTouch(Vector point, int finger) : position(point), index(finger) {}

  Vector position;
  int index = 0;
};
