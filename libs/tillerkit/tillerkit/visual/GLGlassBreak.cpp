/*
 * Configures a non-additive multi-particle burst with a limited duration; the shorter constructor
 * delegates to the full one, so both share the same settings.
 */
#include "tillerkit/visual/GLGlassBreak.h"

GLGlassBreak::GLGlassBreak(Image* imageGrid) : GLGlassBreak(50, imageGrid) {}

GLGlassBreak::GLGlassBreak(int totalParticles, Image* imageGrid)
    : MultiParticles(totalParticles, imageGrid) {
  // Without additive blending the black end colour at full alpha still shows, so shards darken
  // instead of vanishing. The rate uses the inherited totalParticles, not the parameter of that
  // name: 50 gives 50.
  applyEmitterSettings({.blendAdditive = false,
                        .duration = 10,
                        .gravity = {0, 200},
                        .angle = 90,
                        .angleVar = 360,
                        .speed = 70,
                        .speedVar = 5,
                        .posVar = {10, 10},
                        .life = 1,
                        .lifeVar = 0.3f,
                        .size = 1,
                        .sizeVar = 0.3f,
                        .emissionRate = static_cast<float>(this->totalParticles) / 1.0f,
                        .startColor = {1, 1, 1, 1},
                        .startColorVar = {0, 0, 0.2f, 0.1f},
                        .endColor = {0, 0, 0, 1},
                        .endColorVar = {0, 0, 0, 0}});
}
