/*
 * Finds an object's two hit segments by laying them out unturned and then turning their four ends
 * about the centre.
 */
#include "classes/level/objects/HitLines.h"

#include <numbers>

#include "tillerkit/base/MathHelpers.h"

double rotationInRadians(float degrees) {
  return static_cast<double>(degrees) * std::numbers::pi / 180.0;
}

HitLines makeHitLines(Vector c, float length, float top, float bottom, float degrees) {
  const double a = rotationInRadians(degrees);
  // Centre (100, 50), length 40, top 0 and bottom 2 give, unturned, (80, 50)-(120, 50) and (80,
  // 52)-(120, 52).
  const float half = length / 2;
  return HitLines{vectRotateAround(Vector{c.x - half, c.y + top}, a, c),
                  vectRotateAround(Vector{c.x + half, c.y + top}, a, c),
                  vectRotateAround(Vector{c.x - half, c.y + bottom}, a, c),
                  vectRotateAround(Vector{c.x + half, c.y + bottom}, a, c)};
}
