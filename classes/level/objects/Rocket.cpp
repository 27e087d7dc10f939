/*
 * Builds a rocket on the pump's look and keeps its width line and radian angle in step with its
 * rotation. The box comes from dressAsPump, so that call has to precede updateRotation, which
 * measures the line by it.
 */
#include "classes/level/objects/Rocket.h"

#include "classes/level/objects/HitLines.h"
#include "classes/level/objects/Pump.h"

Ref<Rocket> Rocket::createAt(float x, float y, float angle, float impulse, float time) {
  Ref<Rocket> rocket = Image::createWithResID<Rocket>(Pump::RESOURCE);
  if (!rocket) {
    return nullptr;
  }
  // The pump's box and frame, its own picture in that frame.
  Pump::dressAsPump(rocket);
  rocket->setDrawQuad(PICTURE_QUAD);
  rocket->x = x;
  rocket->y = y;
  rocket->rotation = angle + 90;
  rocket->impulse = impulse;
  rocket->time = time;
  rocket->updateRotation();
  rocket->anchor = CENTER;
  return rocket;
}

void Rocket::updateRotation() {
  // With top and bottom both 0 the two lines are one, running through the centre.
  const HitLines lines = makeHitLines(Vector{x, y}, bb.w, 0, 0, rotation);
  t1 = lines.t1;
  t2 = lines.t2;
  angle = rotationInRadians(rotation);
}
