/*
 * Configures a multi-particle emitter for fast additive sparks by handing one block of settings to
 * the base class, which does the rest.
 */
#include "tillerkit/visual/GLFireworks.h"

GLFireworks::GLFireworks(int totalParticles, Image* imageGrid)
    : MultiParticles(totalParticles, imageGrid) {
  // Designated initialisers must follow the member order of the settings struct. The factors in
  // emissionRate cancel out, so 100 particles give a rate of 100.
  applyEmitterSettings({.blendAdditive = true,
                        .duration = -1,
                        .gravity = {0, 500},
                        .angle = -280,
                        .angleVar = 40,
                        .speed = 350,
                        .speedVar = 50,
                        .life = 2,
                        .lifeVar = 0.5f,
                        .size = 0.2f,
                        .sizeVar = 0.1f,
                        .emissionRate = 2.0f * static_cast<float>(this->totalParticles) / 2.0f,
                        .startColor = {1, 1, 1, 1},
                        .startColorVar = {0, 0, 0.2f, 0.1f},
                        .endColor = {0, 0, 0, 1},
                        .endColorVar = {0, 0, 0, 0}});
}
