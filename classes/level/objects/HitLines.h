#pragma once

#include "tillerkit/base/FrameworkTypes.h"

// The two parallel segments a flat level object (bouncer, spike bar, sock
// mouth, pump) is hit on: the top line t1-t2 and the bottom line b1-b2, each
// `length` long, centred across the object at `top` and `bottom` below its
// centre (negative: above), all turned with the object about its centre.
struct HitLines {
  Vector t1;
  Vector t2;
  Vector b1;
  Vector b2;
};

// `degrees` is the object's rotation; the turn is computed in double
// precision from degrees × π / 180.
HitLines makeHitLines(Vector center, float length, float top, float bottom, float degrees);

// The object's rotation in radians, as its `angle` keeps it.
double rotationInRadians(float degrees);
