#pragma once

#include "classes/level/effects/CandyBreak.h"

// The sparks of a booster bounce: ten additive sparks thrown off the surface
// the candy bounced off, each lined up with its flight, shrinking to
// nothing in 0.9 s. The image grid is the whole superpower atlas.
class BounceFlashParticles : public CandyBreak {
public:
  static constexpr int SPARK_QUAD = 6;

  BounceFlashParticles(int totalParticles, Image* imageGrid);

  // A spark of quad 6 at its own size times the particle's, not spinning,
  // turned along its direction of travel.
  void initParticle(Particle* particle) override;

  // The rotation (radians) that lines a spark up with its velocity.
  static float sparkRotation(Vector direction);
};
