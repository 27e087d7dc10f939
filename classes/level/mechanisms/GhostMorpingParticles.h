#pragma once

#include "tillerkit/visual/RotateableMultiParticles.h"

// The puff of little clouds that bursts from a ghost when it changes form.
// Each burst leaves in a fan of directions that turns on from burst to
// burst; the cloudlets slow down, grow and fade.
class GhostMorpingParticles : public RotateableMultiParticles {
public:
  static constexpr int RESOURCE = 182;

  // Room for n cloudlets, drawn from the ghost's cloud pictures.
  GhostMorpingParticles(int totalParticles, Image* imageGrid);
  // The puff with its cloud pictures; null without them.
  static Ref<GhostMorpingParticles> createWithTotalParticles(int n);

  // Leaves 360 / n degrees after the previous one, as one of the three
  // smaller clouds at a size of its own, not fading yet.
  void initParticle(Particle* particle) override;
  // Moves the cloudlets, then slows and grows them and fades the older ones.
  void update(float dt) override;
  // Nothing between puffs.
  void draw() override;
};
