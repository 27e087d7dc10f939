/*
 * Fills in the settings of a short additive spark burst; the base class does the emitting, moving
 * and drawing.
 */
#include "classes/level/effects/HintParticles.h"

#include "tillerkit/base/DeviceFlags.h"

HintParticles::HintParticles(int totalParticles, Image* imageGrid)
    : MultiParticles(totalParticles, imageGrid) {
  // Speeds grow with the device scale, so a spark covers a matching distance on each screen: at
  // scale 2 the base speed is 600.
  const float scale = static_cast<float>(deviceScale());
  // At 100 sparks a second for 0.1 s, about ten are thrown per burst.
  applyEmitterSettings({.blendAdditive = true,
                        .duration = 0.1f,
                        .angle = 0,
                        .angleVar = 360,
                        .speed = 300 * scale,
                        .speedVar = 70 * scale,
                        .radialAccel = 0,
                        .radialAccelVar = 1,
                        .tangentialAccel = 0,
                        .tangentialAccelVar = 1,
                        .life = 0.5f,
                        .size = 1,
                        .emissionRate = 100,
                        .startColor = {1, 1, 1, 1},
                        .endColor = {1, 1, 1, 0}});
}
