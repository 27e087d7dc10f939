#pragma once

#include <string>

#include "tillerkit/helpers/GameObject.h"

// The base of the level objects that may move along a path from their level
// element: hooks, stars, socks, bouncers, spikes and the mechanisms.
//
// parseMover (GameObject's) reads the element's "angle" into the rotation
// and, with a "path", gives the object a started KVBMover along it from the
// object's position (which must be final by then): move speed "moveSpeed",
// doubled on retina like the path's lengths, and rotate speed
// "rotateSpeed", both cut to whole numbers; its angle is the rotation.
class KVBGameObject : public GameObject {
public:
  using GameObject::GameObject;

protected:
  KVBGameObject() = default;
  Ref<Mover> createPathMover(const std::string& path, float moveSpeed, float rotateSpeed) override;
};
