/*
 * Configures an additive multi-particle emitter whose quads start scattered around a point and
 * leave at any angle.
 */
#include "tillerkit/visual/GLTest.h"

GLTest::GLTest(int totalParticles, Image* imageGrid) : MultiParticles(totalParticles, imageGrid) {
  // The rate divides the inherited total by the mean life of 1, so 200 particles give 200. Only
  // blue and alpha vary at the start, and the black end colour adds no light.
  applyEmitterSettings({.blendAdditive = true,
                        .duration = -1,
                        .angle = 90,
                        .angleVar = 360,
                        .speed = 50,
                        .speedVar = 20,
                        .posVar = {30, 30},
                        .life = 1,
                        .lifeVar = 0.5f,
                        .size = 1,
                        .sizeVar = 1,
                        .emissionRate = static_cast<float>(this->totalParticles) / 1.0f,
                        .startColor = {1, 1, 1, 1},
                        .startColorVar = {0, 0, 0.2f, 0.1f},
                        .endColor = {0, 0, 0, 1},
                        .endColorVar = {0, 0, 0, 0}});
}
