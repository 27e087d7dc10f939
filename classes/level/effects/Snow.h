#pragma once

#include "classes/level/effects/GLSinusParticles.h"

// Flakes blown across the screen by a level's wind: up to 200, ten more a
// second, drifting in the direction of the level's gravity with its wind and
// spinning as they fall. It never ends.
class Snow : public GLSinusParticles {
public:
  static constexpr int FLAKES = 200;

  // `wind` is the level's gravity with the wind added.
  Snow(Rectangle bounds, Vector wind);
};
