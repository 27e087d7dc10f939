#pragma once

#include "tillerkit/visual/ImageMultiDrawer.h"
#include "tillerkit/visual/MultiParticles.h"

// Drifting flakes: each falls at its own steady speed (its radial
// acceleration value, used as a fall speed) while its velocity carries it
// along, may spin by its remaining life, and lives until it passes below the
// bounds (or above the top for one that rises); life never ends it. Only the
// flakes near the screen are drawn, through a second batch.
class GLSinusParticles : public MultiParticles {
public:
  // Beyond the screen and the bounds, a flake still counts this far.
  static constexpr float MARGIN = 50;
  // The pump picture's flake quads.
  static constexpr int FIRST_FLAKE = 6;
  static constexpr int LAST_FLAKE = 8;

  // Room for n flakes of the image within `bounds`.
  GLSinusParticles(int totalParticles, Rectangle bounds, Image* imageGrid);

  Rectangle bounds;
  Ref<ImageMultiDrawer> realDrawer;  // the flakes drawn this frame
  int numToDraw = 0;
  bool rotate = false;

  void initParticle(Particle* particle) override;
  void update(float dt) override;
  void draw() override;

private:
  bool hasLeft(const Particle& flake) const;
  void drift(Particle& flake, float dt) const;
  // Puts the flake of slot `index` into the drawn batch when it is near the screen.
  void queueIfShown(const Particle& flake, int index);
};
