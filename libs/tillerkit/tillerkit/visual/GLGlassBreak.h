#pragma once

#include "tillerkit/visual/MultiParticles.h"

// Shards of glass flying apart and falling: ten seconds of white quads fading to black.
class GLGlassBreak : public MultiParticles {
public:
  GLGlassBreak(int totalParticles, Image* imageGrid);
  // 50 particles.
  explicit GLGlassBreak(Image* imageGrid);
};
