#include "classes/level/effects/HintParticles.h"

HintParticles::HintParticles(int totalParticles, Image* imageGrid)
    : MultiParticles(totalParticles, imageGrid) {
  applyEmitterSettings({.blendAdditive = true,
                        .duration = 0.1f,
                        .gravity = {0, 0},
                        .angle = 0,
                        .angleVar = 360,
                        .speed = 300,
                        .speedVar = 70,
                        .radialAccel = 0,
                        .radialAccelVar = 1,
                        .tangentialAccel = 0,
                        .tangentialAccelVar = 1,
                        .posVar = {0, 0},
                        .life = 0.5f,
                        .lifeVar = 0,
                        .size = 1,
                        .sizeVar = 0,
                        .emissionRate = 100,
                        .startColor = {1, 1, 1, 1},
                        .startColorVar = {0, 0, 0, 0},
                        .endColor = {1, 1, 1, 0},
                        .endColorVar = {0, 0, 0, 0}});
}
