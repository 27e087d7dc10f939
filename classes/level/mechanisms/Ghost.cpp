#include "classes/level/mechanisms/Ghost.h"

Ref<Ghost> Ghost::createWithPositionPossibleStatesMaskGrabRadiusBouncerAngle(
    Vector position, int mask, float grabRadius, float bouncerAngle, DynamicArray* /*bubbles*/,
    DynamicArray* /*bungees*/, DynamicArray* /*bouncers*/) {
  Ref<Ghost> ghost = create<Ghost>();
  ghost->setPosition(position);
  ghost->possibleStatesMask = mask | GHOST;
  ghost->grabRadius = grabRadius;
  ghost->bouncerAngle = bouncerAngle;
  return ghost;
}
