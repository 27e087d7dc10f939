#pragma once

#include "tillerkit/helpers/GameObject.h"

// A rocket that, once the candy touches it, pushes the candy along its
// direction for a while (the level's rule). It is drawn from the pump's
// atlas, in the pump's frame and with the pump's box.
class Rocket : public GameObject {
public:
  static constexpr int PICTURE_QUAD = 9;  // of the pump's atlas
  // `state` of GameObject: waiting, flying, spent.
  static constexpr int WAITING = 0;
  static constexpr int FLYING = 1;
  static constexpr int SPENT = 2;

  using GameObject::GameObject;

  // A rocket at (x, y) pointing along the level's `angle` (degrees; its
  // rotation is a quarter turn more), with its push and its flight time in
  // seconds (-1 unlimited). Null (reported) without its picture.
  static Ref<Rocket> createAt(float x, float y, float angle, float impulse, float time);

  double angle = 0;  // direction in radians
  float impulse = 0;
  float time = 0;                // seconds of flight left, -1 unlimited
  float startCandyRotation = 0;  // the candy's rotation at ignition
  Vector t1;                     // ends of the width line through the centre
  Vector t2;

  // `angle` from the rotation; the width line turned with it.
  void updateRotation();
};
