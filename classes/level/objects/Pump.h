#pragma once

#include "classes/level/objects/TransporterBindableObject.h"
#include "tillerkit/helpers/GameObject.h"

// An air pump that puffs when touched. The level runs the touch timer and
// the puff; the pump keeps its width line, turned with it.
class Pump : public GameObject, public TransporterBindableObject {
public:
  static constexpr int RESOURCE = 175;

  using GameObject::GameObject;

  // A pump at (x, y) blowing along the level's `angle` (degrees; the pump's
  // rotation is a quarter turn more). Null (reported) without its picture.
  static Ref<Pump> createAt(float x, float y, float angle);
  // The pump's look on any object of its picture: cut transparency restored,
  // the squeeze animation (quads 1, 2, 3, 0) and the pump's box.
  static void dressAsPump(GameObject* object);

  double angle = 0;  // rotation in radians
  Vector t1;         // ends of the width line through the centre
  Vector t2;
  float pumpTouchTimer = 0;
  int pumpTouch = 0;

  // The width line of the box's width, turned by the rotation; `angle`.
  void updateRotation();

  float collisionRadius() const override { return width * 0.13f; }
  // A point 1% of the width ahead of the centre along the rotation.
  Vector bindPoint() const override;
  void setBindPoint(Vector p) override;

private:
  Vector bindOffset() const;
};
