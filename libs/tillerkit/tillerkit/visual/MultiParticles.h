#pragma once

#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/ImageMultiDrawer.h"
#include "tillerkit/visual/Particles.h"

// A particle system whose particles are quads, each showing an atlas quad of
// the image grid picked by chance at emission, at the quad's pixel size times
// the particle's size. All quads are drawn with one call; the colours (four
// per particle) go to one GL buffer.
class MultiParticles : public Particles {
public:
  // Room for n particles (at most ImageMultiDrawer::kMaxQuads). An image
  // whose texture has no atlas quads is refused: it is reported and the
  // system gets no room, so it never emits or draws.
  MultiParticles(int totalParticles, Image* imageGrid);

  Ref<ImageMultiDrawer> drawer;  // one quad slot per particle; null when refused
  Ref<Image> imageGrid;

  void initParticle(Particle* particle) override;
  void update(float dt) override;
  void draw() override;

protected:
  void writeDrawingData(Particle& particle, int index, float dt) override;
  void moveParticle(int from, int to) override;
  // The quad's corners (Quad2D order) and the particle's colour for drawing
  // slot `index`.
  void writeQuad(int index, const Quad2D& corners, const RGBAColor& color);
  // The particle being emitted shows atlas quad q of the grid's texture; a
  // quad the texture lacks is ignored (the particle keeps the one it had).
  void setEmittedParticleQuad(int q);
};
