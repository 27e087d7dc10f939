#pragma once

#include "tillerkit/visual/MultiParticles.h"

// The sparks under a hint finger: a short burst thrown out in every
// direction, fading as they fly, drawn additively from the image's quads.
class HintParticles : public MultiParticles {
public:
  HintParticles(int totalParticles, Image* imageGrid);
};
