/*
 * Sets up a burst of spinning shards that are thrown upwards and outwards and then pulled down,
 * leaving all motion to the base class.
 */
#include "classes/level/effects/StarsBreak.h"

#include "tillerkit/base/DeviceFlags.h"

StarsBreak::StarsBreak(int totalParticles, Image* imageGrid)
    : RotateableMultiParticles(totalParticles, imageGrid) {
  const float scale = static_cast<float>(deviceScale());
  // The particles step twice per frame: speeds and lives are tuned to that.
  applyEmitterSettings({.blendAdditive = true,
                        .duration = 0,
                        .gravity = {0, 160 * scale},
                        .angle = -90,
                        .angleVar = 180,
                        .speed = 90 * scale,
                        .speedVar = 30 * scale,
                        .life = 0.6f,
                        .lifeVar = 0.2f,
                        .size = 1,
                        .sizeVar = 0.3f,
                        .emissionRate = 0,
                        .startColor = {1, 1, 1, 1},
                        .startColorVar = {0, 0, 0, 0},
                        .endColor = {1, 1, 1, 0},
                        .endColorVar = {0, 0, 0, 0}});
  // With a mean of 0 the variance alone decides the spin, so shards turn either way.
  rotateSpeed = 0;
  rotateSpeedVar = 360;
}
