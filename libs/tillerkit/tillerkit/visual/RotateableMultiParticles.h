#pragma once

#include "tillerkit/visual/MultiParticles.h"

// Quad particles that also spin, each at its own speed from an initial angle.
//
// Every update steps the particles twice by dt (emission, ageing, motion and
// fading all advance twice per frame; the effects built on this class are
// tuned to that), while the spin advances once; the second pass writes the
// rotated quads that are drawn.
class RotateableMultiParticles : public MultiParticles {
public:
  using MultiParticles::MultiParticles;

  float initialAngle = 0;  // radians: the angle every particle starts at
  float rotateSpeed = 0;   // degrees per second
  float rotateSpeedVar = 0;

  void initParticle(Particle* particle) override;
  void update(float dt) override;

protected:
  void writeDrawingData(Particle& particle, int index, float dt) override;

private:
  bool rotatingPass_ = false;  // set while the second, drawn pass runs
};
