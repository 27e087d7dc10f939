#pragma once

#include "classes/level/objects/Grab.h"

// The hook form of a ghost: a hook with a grab radius and three mist clouds.
// It draws its back, ring, rope and front in one pass, the sprites and the
// ring tinted by its colour (so they fade with it), the clouds untinted over
// them; it has no wheel, track, spider or bee.
class GhostGrab : public Grab {
public:
  // A hook at (x, y) with its clouds; the ghost then sets its radius.
  static Ref<GhostGrab> createAt(float x, float y);

  // Nothing: the hook draws everything in draw().
  void drawBack() override;
  void draw() override;
};
