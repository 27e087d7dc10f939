#pragma once

#include "tillerkit/visual/MultiParticles.h"

// Sparks shot upwards in a fan that fall back under strong gravity.
class GLFireworks : public MultiParticles {
public:
  GLFireworks(int totalParticles, Image* imageGrid);
};
