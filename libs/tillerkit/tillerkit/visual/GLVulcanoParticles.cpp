/*
 * Configures a slow, long-lived additive multi-particle emitter whose starting line is sized from
 * the screen width.
 */
#include "tillerkit/visual/GLVulcanoParticles.h"

#include "tillerkit/base/DeviceFlags.h"

GLVulcanoParticles::GLVulcanoParticles(int totalParticles, Image* imageGrid)
    : MultiParticles(totalParticles, imageGrid) {
  // A horizontal variance of half the screen reaches both edges only if the emitter stands at
  // mid-screen. The rate is fixed at 10 and does not follow totalParticles; with a mean life of 20
  // it corresponds to about 200 particles.
  applyEmitterSettings({.blendAdditive = true,
                        .duration = -1,
                        .gravity = {0, -1},
                        .angle = -90,
                        .angleVar = 5,
                        .speed = 5,
                        .speedVar = 1,
                        .radialAccel = 0,
                        .radialAccelVar = 1,
                        .tangentialAccel = 0,
                        .tangentialAccelVar = 1,
                        .posVar = {SCREEN_WIDTH * 0.5f, 0},
                        .life = 20,
                        .lifeVar = 10,
                        .size = 1.5f,
                        .sizeVar = 0.5f,
                        .emissionRate = 10,
                        .startColor = {1, 1, 1, 1},
                        .startColorVar = {0, 0, 0, 0},
                        .endColor = {0, 0, 0, 0},
                        .endColorVar = {0, 0, 0, 0}});
}
