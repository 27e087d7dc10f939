#pragma once

#include "tillerkit/visual/MultiParticles.h"

// The puff an air pump blows out of its nozzle: a few soft flakes shot out
// in the pump's direction that slow down and fade. The flakes step twice a
// frame and lose a tenth of their speed between the two steps.
class PumpDirt : public MultiParticles {
public:
  // The pump picture's puff quads.
  static constexpr int FIRST_PUFF = 6;
  static constexpr int LAST_PUFF = 8;

  // Room for n flakes of the pump image, shot at `angle` degrees (0 = +x,
  // 90 = down the screen).
  PumpDirt(int totalParticles, float angle, Image* imageGrid);

  void initParticle(Particle* particle) override;
  void update(float dt) override;

protected:
  void writeDrawingData(Particle& particle, int index, float dt) override;

private:
  bool secondPass_ = false;
};
