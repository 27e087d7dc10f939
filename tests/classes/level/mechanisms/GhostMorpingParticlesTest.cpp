// The ghost's puff: seven cloudlets at once, each burst's fan turned on from
// the last; they slow by 0.83 and grow by 1.5 % a step, fade over their
// last 0.56 s and are gone within 1.1 s.

#include <cmath>
#include <vector>

#include "../objects/LevelObjectsFixture.h"
#include "classes/level/mechanisms/GhostMorpingParticles.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/support/Texture2D.h"
#include "tillerkit/visual/Image.h"

namespace {

class GhostMorpingParticlesTest : public LevelObjectsTest {
protected:
  void SetUp() override { launch("phone"); }
};

TEST_F(GhostMorpingParticlesTest, APuffOfSevenSlowsGrowsFadesAndGoes) {
  Ref<GhostMorpingParticles> puff = GhostMorpingParticles::createWithTotalParticles(7);
  ASSERT_TRUE(puff);
  const float firstAngle = puff->angle;
  puff->startSystem(7);
  EXPECT_EQ(puff->particleCount, 7);
  EXPECT_FLOAT_EQ(puff->angle, firstAngle + 7 * 51) << "the next burst starts 3 degrees short";
  // Each cloudlet is one of the three small clouds at 0.4 to 0.8 of its size.
  const Texture2D& clouds = *Image::createWithResID(GhostMorpingParticles::RESOURCE)->texture;
  for (int i = 0; i < 7; ++i) {
    const Particle& p = puff->particles[static_cast<size_t>(i)];
    bool sized = false;
    for (int q = 2; q <= 4; ++q) {
      const float f = p.width / clouds.quadRects[static_cast<size_t>(q)].w;
      sized =
          sized || (f >= 0.4f - 1e-4f && f <= 0.8f + 1e-4f &&
                    std::fabs(p.height - clouds.quadRects[static_cast<size_t>(q)].h * f) < 1e-3f);
    }
    EXPECT_TRUE(sized) << i;
    EXPECT_FLOAT_EQ(p.color.a, 1);
    EXPECT_FLOAT_EQ(p.deltaColor.a, 0) << "no fading yet";
    const float speed = vectLength(p.dir);
    EXPECT_GE(speed, 105 - 1e-3f);
    EXPECT_LE(speed, 175 + 1e-3f);
  }
  std::vector<Particle> before(puff->particles.begin(), puff->particles.begin() + 7);
  puff->update(STEP);
  for (int i = 0; i < puff->particleCount; ++i) {
    const Particle& p = puff->particles[static_cast<size_t>(i)];
    EXPECT_NEAR(vectLength(p.dir), vectLength(before[static_cast<size_t>(i)].dir) * 0.83f, 1e-2f);
    EXPECT_NEAR(p.width, before[static_cast<size_t>(i)].width * 1.015f, 1e-3f);
  }
  // The last 0.56 s of a cloudlet's life fade it out at a steady pace.
  for (int i = 0; i < 40; ++i) puff->update(STEP);
  for (int i = 0; i < puff->particleCount; ++i) {
    const Particle& p = puff->particles[static_cast<size_t>(i)];
    EXPECT_FLOAT_EQ(p.deltaColor.a, p.timeToLive < 0.56f ? -1 / 0.56f : 0) << i;
  }
  puff->startSystem(7);
  EXPECT_EQ(puff->particleCount, 7) << "a new puff replaces the old at once";
  EXPECT_FLOAT_EQ(puff->angle, firstAngle + 14 * 51);
  for (int i = 0; i < 70; ++i) puff->update(STEP);
  EXPECT_EQ(puff->particleCount, 0) << "gone within 1.1 s";
}

}  // namespace
