#pragma once

#include "tillerkit/visual/MultiParticles.h"

// A soft, endless cloud of additive quads drifting out in every direction.
class GLTest : public MultiParticles {
public:
  GLTest(int totalParticles, Image* imageGrid);
};
