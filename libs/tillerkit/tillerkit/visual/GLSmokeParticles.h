#pragma once

#include "tillerkit/visual/Particles.h"

// White smoke puffs rising slowly and fading away; 50 particles.
class GLSmokeParticles : public Particles {
public:
  explicit GLSmokeParticles(Texture2D* texture);
};
