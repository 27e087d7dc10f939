#include "classes/level/mechanisms/Lantern.h"

namespace {

Ref<DynamicArray>& lanterns() {
  static Ref<DynamicArray> all;
  return all;
}

}  // namespace

Ref<Lantern> Lantern::createWithPosition(Vector position) {
  Ref<Lantern> lantern = ::create<Lantern>();
  lantern->setPosition(position);
  getAllLanterns()->addObject(lantern.get());
  return lantern;
}

DynamicArray* Lantern::getAllLanterns() {
  if (!lanterns()) lanterns() = ::create<DynamicArray>();
  return lanterns().get();
}

void Lantern::removeAllLanterns() {
  if (lanterns()) lanterns()->removeAllObjects();
}

void Lantern::captureCandy(ConstraintedPoint* point) {
  if (point == nullptr) return;
  point->disableGravity = true;
  point->pos = Vector{x, y};
  point->prevPos = point->pos;
  for (Object* object : *getAllLanterns()) {
    if (auto* lantern = dynamic_cast<Lantern*>(object)) lantern->lanternState = HOLDING;
  }
}
