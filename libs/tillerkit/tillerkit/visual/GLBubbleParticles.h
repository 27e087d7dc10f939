#pragma once

#include "tillerkit/visual/MultiParticles.h"

// White quads rising slowly from a line as wide as the screen.
class GLBubbleParticles : public MultiParticles {
public:
  GLBubbleParticles(int totalParticles, Image* imageGrid);
};
