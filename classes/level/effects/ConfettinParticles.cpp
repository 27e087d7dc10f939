/*
 * Sets up a burst of confetti that fades out as it falls, and gives each new piece a random
 * picture from the grid. The base class moves, spins and fades the pieces from the constructor's
 * settings; initParticle replaces just the quad and the size.
 */
#include "classes/level/effects/ConfettinParticles.h"

#include "platform/Random.h"
#include "tillerkit/base/DeviceFlags.h"

ConfettinParticles::ConfettinParticles(int totalParticles, Image* imageGrid)
    : RotateableMultiParticles(totalParticles, imageGrid) {
  // Up is -90 degrees, and a spread of 160 either way leaves out only a 40 degree wedge around
  // straight down. All four channels end at 0, so colour and opacity fade together.
  applyEmitterSettings({.blendAdditive = false,
                        .duration = 2.5f,
                        .gravity = {0, 125},
                        .angle = -90,
                        .angleVar = 160,
                        .speed = 100,
                        .speedVar = 50,
                        .life = 2.5f,
                        .lifeVar = 0,
                        .size = 1,
                        .sizeVar = 0,
                        .emissionRate = 100,
                        .startColor = {1, 1, 1, 1},
                        .startColorVar = {0, 0, 0, 0},
                        .endColor = {0, 0, 0, 0},
                        .endColorVar = {0, 0, 0, 0}});
  // Zero mean, so pieces spin in both directions.
  rotateSpeed = 0;
  rotateSpeedVar = 300;
}

// A grid without the three pieces keeps the quad the base picked.
void ConfettinParticles::initParticle(Particle* particle) {
  RotateableMultiParticles::initParticle(particle);
  setEmittedParticleQuad(Random::shared().rangeInt(FIRST_PIECE_QUAD, LAST_PIECE_QUAD));
  particle->width = particle->height = IS_RETINA ? 32.0f : 16.0f;
}
