#pragma once

#include "tillerkit/visual/Particles.h"

// An additive orange glow of large point sprites sparkling around the
// emitter; 150 particles.
class GLSun : public Particles {
public:
  explicit GLSun(Texture2D* texture);
};
