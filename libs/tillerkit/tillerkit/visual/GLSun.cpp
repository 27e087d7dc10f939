/*
 * Configures a textured point emitter for a short-lived glow in all directions, with no gravity
 * set.
 */
#include "tillerkit/visual/GLSun.h"

GLSun::GLSun(Texture2D* texture) : Particles(150) {
  this->texture = texture;
  // Under additive blending the black end colour adds nothing, so sprites fade out although alpha
  // stays 1. The rate is 150 / 1 = 150, matching a mean life of 1.
  applyEmitterSettings({.blendAdditive = true,
                        .duration = -1,
                        .angle = 90,
                        .angleVar = 360,
                        .speed = 20,
                        .speedVar = 5,
                        .life = 1,
                        .lifeVar = 0.5f,
                        .size = 30,
                        .sizeVar = 10,
                        .emissionRate = static_cast<float>(totalParticles) / 1.0f,
                        .startColor = {0.76f, 0.25f, 0.12f, 1},
                        .startColorVar = {0, 0, 0, 0},
                        .endColor = {0, 0, 0, 1},
                        .endColorVar = {0, 0, 0, 0}});
}
