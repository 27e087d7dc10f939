/*
 * Builds a pump and derives its width line and radian angle from its position, box and rotation.
 * createAt sets those three before it calls updateRotation, and a later change to them needs the
 * same call. The bind point is the position plus a small turned offset.
 */
#include "classes/level/objects/Pump.h"

#include "classes/level/objects/HitLines.h"
#include "classes/widgets/DeviceValues.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/visual/Timeline.h"

namespace {

constexpr float kSqueezeFrameDelay = 0.05f;

}  // namespace

Ref<Pump> Pump::createAt(float x, float y, float angle) {
  Ref<Pump> pump = Image::createWithResID<Pump>(RESOURCE);
  if (!pump) {
    return nullptr;
  }
  dressAsPump(pump);
  pump->x = x;
  pump->y = y;
  // A level angle of 0 gives a rotation of 90.
  pump->rotation = angle + 90;
  pump->updateRotation();
  pump->anchor = CENTER;
  return pump;
}

void Pump::dressAsPump(GameObject* object) {
  object->doRestoreCutTransparency();
  object->addAnimationWithDelayLoopedCountSequence(kSqueezeFrameDelay, TIMELINE_NO_LOOP, 4,
                                                   {1, 2, 3, 0});
  object->bb = levelBox(Rectangle{94, 95, 57, 57}, Rectangle{188, 190, 114, 114});
}

void Pump::updateRotation() {
  // Top and bottom are both 0, so the two lines coincide and the top one is enough. A box 57 wide
  // reaches 28.5 to each side.
  const HitLines lines = makeHitLines(Vector{x, y}, bb.w, 0, 0, rotation);
  t1 = lines.t1;
  t2 = lines.t2;
  angle = rotationInRadians(rotation);
}

Vector Pump::bindOffset() const {
  return vectRotate(Vector{width * 0.01f * scaleX, 0}, rotationInRadians(rotation));
}

Vector Pump::bindPoint() const {
  const Vector offset = bindOffset();
  return Vector{x + offset.x, y + offset.y};
}

void Pump::setBindPoint(Vector p) {
  // The offset does not depend on x or y, so bindPoint gives back p afterwards.
  const Vector offset = bindOffset();
  x = p.x - offset.x;
  y = p.y - offset.y;
}
