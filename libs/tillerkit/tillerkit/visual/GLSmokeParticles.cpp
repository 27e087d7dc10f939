/*
 * Configures a textured point emitter for slow smoke, setting the texture first and then one block
 * of settings.
 */
#include "tillerkit/visual/GLSmokeParticles.h"

GLSmokeParticles::GLSmokeParticles(Texture2D* texture) : Particles(50) {
  this->texture = texture;
  // The rate divides the total by the mean life: 50 / 8 = 6.25, and 6.25 times 8 gives 50 again.
  // Change life and the divisor together.
  applyEmitterSettings({.blendAdditive = true,
                        .duration = -1,
                        .angle = -90,
                        .angleVar = 5,
                        .speed = 20,
                        .speedVar = 7,
                        .posVar = {15, 0},
                        .life = 8,
                        .lifeVar = 4,
                        .size = 60,
                        .sizeVar = 10,
                        .emissionRate = static_cast<float>(totalParticles) / 8.0f,
                        .startColor = {1, 1, 1, 1},
                        .startColorVar = {0, 0, 0, 0},
                        .endColor = {1, 1, 1, 0},
                        .endColorVar = {0, 0, 0, 0}});
}
