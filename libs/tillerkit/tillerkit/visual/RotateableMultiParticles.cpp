/*
 * Runs the inherited particle step and then a second one, with a flag choosing which quads
 * writeDrawingData() writes: the inherited ones first, turned ones after. The flag is false
 * outside the second pass.
 */
#include "tillerkit/visual/RotateableMultiParticles.h"

#include <cmath>
#include <numbers>

void RotateableMultiParticles::initParticle(Particle* particle) {
  MultiParticles::initParticle(particle);
  particle->rotation = initialAngle;
  // Stored in radians per second: a rotateSpeed of 180 with no variation gives pi, half a turn
  // each second.
  particle->deltaRotation = static_cast<float>((rotateSpeed + rotateSpeedVar * randomFactor()) *
                                               std::numbers::pi / 180.0);
}

void RotateableMultiParticles::update(float dt) {
  rotatingPass_ = false;
  MultiParticles::update(dt);
  rotatingPass_ = true;
  emitAndStep(dt);
  rotatingPass_ = false;
}

void RotateableMultiParticles::writeDrawingData(Particle& particle, int index, float dt) {
  if (!rotatingPass_) {
    MultiParticles::writeDrawingData(particle, index, dt);
    return;
  }
  particle.rotation += particle.deltaRotation * dt;
  const auto cosine = static_cast<float>(std::cos(static_cast<double>(particle.rotation)));
  const auto sine = static_cast<float>(std::sin(static_cast<double>(particle.rotation)));
  const float halfW = particle.width * 0.5f;
  const float halfH = particle.height * 0.5f;
  const Vector p = particle.pos;
  // Turns an offset from the centre p. At a quarter turn (cosine 0, sine 1) the offset (-8, -4)
  // becomes (4, -8).
  auto corner = [&](float dx, float dy) {
    return Vector{p.x + (dx * cosine - dy * sine), p.y + (dx * sine + dy * cosine)};
  };
  const Vector tl = corner(-halfW, -halfH);
  const Vector tr = corner(halfW, -halfH);
  const Vector bl = corner(-halfW, halfH);
  const Vector br = corner(halfW, halfH);
  writeQuad(index, Quad2D{tl.x, tl.y, tr.x, tr.y, bl.x, bl.y, br.x, br.y}, particle.color);
}
