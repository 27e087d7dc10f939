#pragma once

#include "tillerkit/base/FrameworkTypes.h"
#include "tillerkit/base/Object.h"

// A 2D view offset that moves toward a target, either at a constant speed or
// covering any distance in the same time, and shifts what is drawn after
// applyCameraTransformation by minus its position.
class Camera2D : public Object {
public:
  enum Type {
    CAMERA_SPEED_CONSTANT = 0,  // `speed` units per second
    CAMERA_SPEED_DELAY = 1,     // arrives after 1 / `speed` seconds
  };

  // A speed of 0 or below is reported (and kept).
  Camera2D(float speed, int type);

  // Sets the target; immediate puts the camera there at once, otherwise the
  // velocity toward it is set by the camera's type.
  void moveToXYImmediate(float x, float y, bool immediate);
  // Moves by the velocity, to whole units, and stops on the target when it
  // reaches or passes it.
  void update(float delta);

  // Translates the GL model-view matrix by minus the position.
  void applyCameraTransformation() const;
  // Undoes applyCameraTransformation (translates by plus the position).
  void cancelCameraTransformation() const;

  int type;
  float speed;
  Vector pos;
  Vector target;
  Vector offset;  // velocity, units per second
};
