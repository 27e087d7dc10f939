/*
 * Supplies level objects with a path mover whose room is sized from the path text.
 */
#include "classes/level/objects/KVBGameObject.h"

#include "classes/level/objects/KVBMover.h"
#include "tillerkit/base/DeviceFlags.h"

Ref<Mover> KVBGameObject::createPathMover(const std::string& path, float moveSpeed,
                                          float rotateSpeed) {
  const float f = levelValue(1, 2);
  // Scaled before the cut: a speed of 10.5 becomes 21 on retina, not 20.
  return ::create<KVBMover>(KVBMover::pathCapacityFor(path), static_cast<int>(moveSpeed * f),
                            static_cast<int>(rotateSpeed));
}
