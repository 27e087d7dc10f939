/*
 * Sets up a two-second burst of spinning shards and gives each new particle a random shard
 * picture. The constructor supplies the motion settings, which a subclass can overwrite
 * afterwards, while initParticle adjusts what the base class has filled in.
 */
#include "classes/level/effects/CandyBreak.h"

#include "platform/Random.h"
#include "tillerkit/base/DeviceFlags.h"

CandyBreak::CandyBreak(int totalParticles, Image* imageGrid)
    : RotateableMultiParticles(totalParticles, imageGrid) {
  // With y growing downward, -90 degrees is straight up and the positive gravity pulls the shards
  // back down.
  applyEmitterSettings({.blendAdditive = false,
                        .duration = 2,
                        .gravity = {0, 500},
                        .angle = -90,
                        .angleVar = 50,
                        .speed = 150,
                        .speedVar = 70,
                        .radialAccel = 0,
                        .radialAccelVar = 1,
                        .tangentialAccel = 0,
                        .tangentialAccelVar = 1,
                        .posVar = {0, 0},
                        .life = 2,
                        .lifeVar = 0,
                        .size = 0.1f,
                        .sizeVar = 0,
                        .emissionRate = 100,
                        .startColor = {1, 1, 1, 1},
                        .startColorVar = {0, 0, 0, 0},
                        .endColor = {1, 1, 1, 1},
                        .endColorVar = {0, 0, 0, 0}});
  // A mean of zero with a wide spread makes shards spin either way at different speeds.
  rotateSpeed = 0;
  rotateSpeedVar = 600;
}

void CandyBreak::initParticle(Particle* particle) {
  // The base must run first, or its own choice of quad and size would replace the ones set below.
  RotateableMultiParticles::initParticle(particle);
  setEmittedParticleQuad(Random::shared().rangeInt(FIRST_SHARD_QUAD, LAST_SHARD_QUAD));
  particle->width = particle->height = IS_RETINA ? 32.0f : 16.0f;
}
