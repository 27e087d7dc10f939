#pragma once

#include "tillerkit/visual/RotateableMultiParticles.h"

// Shards of a broken candy: thrown up and out from a point, spinning, and
// falling under a strong gravity. startSystem(n) throws n shards at once;
// the system then stops by itself, so that an AnimationsPool as its
// delegate takes it out.
class CandyBreak : public RotateableMultiParticles {
public:
  // The image grid's quads 3 to 7 are the shards.
  static constexpr int FIRST_SHARD_QUAD = 3;
  static constexpr int LAST_SHARD_QUAD = 7;

  CandyBreak(int totalParticles, Image* imageGrid);

  // A shard of quad 3 to 7, 16 x 16 (32 x 32 on a retina screen).
  void initParticle(Particle* particle) override;
};
