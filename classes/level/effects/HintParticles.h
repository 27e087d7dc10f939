#pragma once

#include "tillerkit/visual/MultiParticles.h"

// The burst of sparks under a hint finger's tap: sparks thrown in every
// direction that fade out within half a second. Emission stops after a
// tenth of a second, so that an AnimationsPool as its delegate takes it out.
class HintParticles : public MultiParticles {
public:
  // Room for n sparks, drawn from the quads of the image's texture.
  HintParticles(int totalParticles, Image* imageGrid);
};
