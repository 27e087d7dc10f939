#pragma once

#include "tillerkit/helpers/GameObject.h"

class XMLNode;

// The base of the level objects that may move along a path from their level
// element: hooks, stars, socks, bouncers, spikes and the mechanisms.
class KVBGameObject : public GameObject {
public:
  using GameObject::GameObject;

  // rotation = the element's "angle" (0 when absent). With a "path": a
  // KVBMover along it from the object's position (which must be final), move
  // speed "moveSpeed" (doubled on retina) and rotate speed "rotateSpeed",
  // both cut to whole numbers, its angle the object's rotation; it becomes
  // the object's mover and starts on its first point.
  void parseMover(XMLNode* xml) override;

protected:
  KVBGameObject() = default;
};
