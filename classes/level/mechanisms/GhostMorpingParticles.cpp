/*
 * Throws a short puff of cloud particles outwards from one point. The constructor sets the
 * emitter, initParticle gives each particle a random picture, a size and the next direction round
 * the circle, and update slows, swells and finally fades it. The base class does the moving and
 * ageing, so each override calls it first and then adjusts its results.
 */
#include "classes/level/mechanisms/GhostMorpingParticles.h"

#include "platform/Random.h"
#include "tillerkit/base/DeviceFlags.h"

namespace {

constexpr int kFirstQuad = 2;
constexpr int kQuadChoices = 3;
constexpr float kFadingShare = 0.7f;  // of the emitter's life: the last part fades
constexpr float kSlowDown = 0.83f;    // per step
constexpr float kGrowth = 1.015f;     // per step
constexpr int kSizeSteps = 1000;

}  // namespace

GhostMorpingParticles::GhostMorpingParticles(int totalParticles, Image* imageGrid)
    : RotateableMultiParticles(totalParticles, imageGrid) {
  const float s = static_cast<float>(deviceScale());
  applyEmitterSettings({.duration = 1.5f,
                        .angle = static_cast<float>(Random::shared().rangeInt(0, 360)),
                        .angleVar = 15,
                        .speed = 140 * s,
                        .speedVar = 35 * s,
                        .life = 0.8f,
                        .lifeVar = 0.3f,
                        .size = 0.6f,
                        .sizeVar = 0.2f,
                        .startColor = {1, 1, 1, 1},
                        .endColor = {0, 0, 0, 0}});
  rotateSpeedVar = 30;
}

Ref<GhostMorpingParticles> GhostMorpingParticles::createWithTotalParticles(int n) {
  Ref<Image> grid = Image::createWithResID(RESOURCE);
  if (!grid) return nullptr;
  return create<GhostMorpingParticles>(n, grid.get());
}

void GhostMorpingParticles::initParticle(Particle* particle) {
  RotateableMultiParticles::initParticle(particle);
  // The division is in whole degrees: 7 particles advance by 51 each, which spreads them almost
  // evenly round the circle. The new angle serves the next particle, as this one already has its
  // direction.
  if (totalParticles > 0) angle += static_cast<float>(360 / totalParticles);
  Texture2D* texture = imageGrid->texture.get();
  const int quad = kFirstQuad + Random::shared().nextInt(kQuadChoices);
  if (texture == nullptr || quad >= texture->quadsCount) return;
  drawer->setTextureQuadAtVertexQuadAtIndex(texture->quads[static_cast<size_t>(quad)], Quad2D{},
                                            particleCount);
  // r runs from -1 to 1 in thousandths, so the factor lies between 0.4 and 0.8. With r at 0.5 it
  // is 0.7, and a quad 50 wide becomes 35; one factor for both sides keeps the proportions.
  const float r =
      static_cast<float>(Random::shared().rangeInt(0, 2 * kSizeSteps) - kSizeSteps) / kSizeSteps;
  const float factor = size + r * sizeVar;
  particle->width = texture->quadRects[static_cast<size_t>(quad)].w * factor;
  particle->height = texture->quadRects[static_cast<size_t>(quad)].h * factor;
  // Holds the start colour until update begins the fade.
  particle->deltaColor = RGBAColor{0, 0, 0, 0};
}

void GhostMorpingParticles::update(float dt) {
  RotateableMultiParticles::update(dt);
  const float fading = kFadingShare * life;
  for (int i = 0; i < particleCount; ++i) {
    Particle& p = particles[static_cast<size_t>(i)];
    if (p.timeToLive <= 0) continue;
    // With a life of 0.8 the fade takes the last 0.56 s. A particle born with 1 s left stays
    // opaque for 0.44 s; one born with 0.5 s starts to fade at once.
    if (p.timeToLive < fading) {
      p.deltaColor =
          RGBAColor{(endColor.r - startColor.r) / fading, (endColor.g - startColor.g) / fading,
                    (endColor.b - startColor.b) / fading, (endColor.a - startColor.a) / fading};
    }
    // These factors apply once per call, whatever dt is: after ten calls the speed is down to
    // about 16 percent and the size up by about 16 percent.
    p.dir = Vector{p.dir.x * kSlowDown, p.dir.y * kSlowDown};
    p.width *= kGrowth;
    p.height *= kGrowth;
  }
}

void GhostMorpingParticles::draw() {
  if (particleCount > 0) RotateableMultiParticles::draw();
}
