#pragma once

#include "tillerkit/visual/MultiParticles.h"

// Glowing quads rising slowly from a line as wide as the screen, fading out.
class GLVulcanoParticles : public MultiParticles {
public:
  GLVulcanoParticles(int totalParticles, Image* imageGrid);
};
