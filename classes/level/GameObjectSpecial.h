#pragma once

#include "classes/level/objects/KVBGameObject.h"

// A tutorial picture of a level (an arrow, a pointing finger), tied to the
// tutorial step it waits for.
class GameObjectSpecial : public KVBGameObject {
public:
  using KVBGameObject::KVBGameObject;

  int special = 0;  // the tutorial step (0: shown from the start; 2: a moving finger)
};
