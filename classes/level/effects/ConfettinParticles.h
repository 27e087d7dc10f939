#pragma once

#include "tillerkit/visual/RotateableMultiParticles.h"

// Confetti: a burst of small spinning pieces thrown out around the upward
// direction, falling back under gravity and fading over 2.5 s. The pieces
// are quads 3, 4 and 5 of the image grid's texture, 16 x 16 (32 x 32 on a
// retina screen); the settings are the same on every device.
class ConfettinParticles : public RotateableMultiParticles {
public:
  static constexpr int FIRST_PIECE_QUAD = 3;
  static constexpr int LAST_PIECE_QUAD = 5;

  ConfettinParticles(int totalParticles, Image* imageGrid);

  void initParticle(Particle* particle) override;
};
