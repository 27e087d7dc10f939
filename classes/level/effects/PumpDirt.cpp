/*
 * Emits puff flakes and steps them twice per frame. update() runs the base update and then a
 * second emitAndStep(), and secondPass_ tells writeDrawingData() which of the two is under way, so
 * that flakes are slowed in the first one.
 */
#include "classes/level/effects/PumpDirt.h"

#include "platform/Random.h"
#include "tillerkit/base/DeviceFlags.h"

namespace {

constexpr float kSlowDown = 0.9f;

}  // namespace

PumpDirt::PumpDirt(int totalParticles, float angle, Image* imageGrid)
    : MultiParticles(totalParticles, imageGrid) {
  applyEmitterSettings({.blendAdditive = true,
                        .duration = 0.6f,
                        .angle = angle,
                        .angleVar = 10,
                        .speed = IS_RETINA ? 1000.0f : 500.0f,
                        .speedVar = 100,
                        .life = 0.6f,
                        .size = 0.002f,
                        .emissionRate = 100,
                        .startColor = {1, 1, 1, 0.6f},
                        .endColor = {1, 1, 1, 0}});
}

void PumpDirt::initParticle(Particle* particle) {
  // The base sets the flake up first; the quad and the fixed size are then written over its
  // result.
  MultiParticles::initParticle(particle);
  setEmittedParticleQuad(Random::shared().rangeInt(FIRST_PUFF, LAST_PUFF));
  particle->width = particle->height = IS_RETINA ? 15.0f : 10.0f;
}

void PumpDirt::update(float dt) {
  secondPass_ = false;
  MultiParticles::update(dt);
  // Without the flag the second step would slow the flakes too, leaving 0.81 of the speed per
  // frame instead of 0.9.
  secondPass_ = true;
  emitAndStep(dt);
  secondPass_ = false;
}

// Between the frame's two steps a flake loses a tenth of its speed.
void PumpDirt::writeDrawingData(Particle& particle, int index, float dt) {
  // The loss is per frame and does not depend on dt: after ten frames about 0.35 of the speed is
  // left.
  if (!secondPass_) particle.dir = Vector{particle.dir.x * kSlowDown, particle.dir.y * kSlowDown};
  MultiParticles::writeDrawingData(particle, index, dt);
}
