/*
 * Reshapes the candy-shard burst into sparks: the constructor overwrites part of the settings
 * CandyBreak has just applied, and initParticle lets the base fill a particle before replacing its
 * quad, size and spin. The particle's final direction then gives its rotation through
 * sparkRotation.
 */
#include "classes/level/effects/BounceFlashParticles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/MathHelpers.h"

BounceFlashParticles::BounceFlashParticles(int totalParticles, Image* imageGrid)
    : CandyBreak(totalParticles, imageGrid) {
  const auto s = static_cast<float>(deviceScale());
  size = 0.6f;
  sizeVar = 0.4f;
  angleVar = 80;
  life = 0.9f;
  duration = 0.9f;
  speed = 120 * s;
  speedVar = 20 * s;
  gravity.y = 100 * s;
  endColor = RGBAColor{1, 1, 1, 0};
  blendAdditive = true;
}

void BounceFlashParticles::initParticle(Particle* particle) {
  CandyBreak::initParticle(particle);
  setEmittedParticleQuad(SPARK_QUAD);
  const auto grown = static_cast<float>(size + sizeVar * randomFactor());
  const Vector quad = imageGrid && imageGrid->texture && SPARK_QUAD < imageGrid->texture->quadsCount
                          ? Vector{imageGrid->texture->quadRects[SPARK_QUAD].w,
                                   imageGrid->texture->quadRects[SPARK_QUAD].h}
                          : Vector{};
  particle->size = grown;
  particle->width = quad.x * grown;
  particle->height = quad.y * grown;
  particle->deltaRotation = 0;
  particle->rotation = sparkRotation(particle->dir);
}

float BounceFlashParticles::sparkRotation(Vector direction) {
  const float length = vectLength(direction);
  if (!(length > 0)) return 0;
  // Rounding could push the ratio just past 1, where asin gives NaN, hence the clamp.
  const float alpha =
      std::asin(std::clamp(direction.x / length, -1.0f, 1.0f)) - std::numbers::pi_v<float> / 4;
  // asin covers half a turn, so the downward half is folded over. The result is the heading plus
  // 45 degrees: up gives -45, right 45, down 135.
  return direction.y >= 0 ? std::numbers::pi_v<float> / 2 - alpha : alpha;
}
