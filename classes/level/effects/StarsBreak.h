#pragma once

#include "tillerkit/visual/RotateableMultiParticles.h"

// A burst of star shards flying out from a point and falling while they
// spin and fade: a lock that breaks, a star taken apart. startSystem(n)
// throws n shards at once; the system then stops by itself, so that an
// AnimationsPool as its delegate can take it out (or it waits for the
// next burst).
class StarsBreak : public RotateableMultiParticles {
public:
  // Room for n shards, drawn from the quads of the image's texture.
  StarsBreak(int totalParticles, Image* imageGrid);
};
