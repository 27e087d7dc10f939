// Particle systems: emission, stepping, removal and the end of a system.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <vector>

#include "platform/Random.h"
#include "platform/gl/GLRecorder.h"
#include "platform/gl/ScopedGL.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/visual/AnimationsPool.h"
#include "tillerkit/visual/AtlasFixture.h"
#include "tillerkit/visual/GLGlassBreak.h"
#include "tillerkit/visual/MultiParticles.h"
#include "tillerkit/visual/Particles.h"
#include "tillerkit/visual/RotateableMultiParticles.h"

namespace {

// Particles that stay put and live long unless a test says otherwise.
void configureStill(Particles& system) {
  // Call this before startSystem, which emits with the values set so far, and override single
  // fields after it. The duration of -1 keeps a system active until it is stopped, and the
  // emission rate is left alone, so only the burst emits unless a test sets a rate.
  system.life = 100;
  system.duration = -1;
  system.startColor = RGBAColor{1, 1, 1, 1};
  system.endColor = RGBAColor{1, 1, 1, 1};
  system.size = 1;
}

class FinishCounter : public ParticleSystemDelegate {
public:
  void particlesFinished(BaseElement* /*system*/) override { ++calls; }
  int calls = 0;
};

class ParticlesTest : public ::testing::Test {
protected:
  void SetUp() override { Random::shared().seed(1234); }
  // The recorder is declared before the scope that refers to it, so it is built first and
  // destroyed last. With it in place these tests need no real GL context.
  GLRecorder recorder;
  ScopedGL scoped{recorder};
};

TEST_F(ParticlesTest, EmissionTurnsTimeIntoParticlesAndCarriesTheRemainder) {
  Ref<Particles> system = create<Particles>(100);
  configureStill(*system);
  system->emissionRate = 10;
  system->startSystem(0);
  // At 10 per second a particle costs 0.1 s: 0.25 s pays for two and leaves 0.05.
  system->update(0.25f);
  EXPECT_EQ(system->particleCount, 2);
  EXPECT_NEAR(system->emitCounter, 0.05f, 1e-6f);
  system->update(0.06f);  // 0.11 carried: one more
  EXPECT_EQ(system->particleCount, 3);
  EXPECT_NEAR(system->emitCounter, 0.01f, 1e-6f);
}

TEST_F(ParticlesTest, BurstEmitsAtOnceAndNothingMoreWithoutARate) {
  Ref<Particles> system = create<Particles>(30);
  configureStill(*system);
  system->startSystem(20);
  EXPECT_EQ(system->particleCount, 20);
  for (int i = 0; i < 10; ++i) system->update(0.5f);
  EXPECT_EQ(system->particleCount, 20);
  EXPECT_TRUE(system->active);

  AssertionCapture reports;
  // One more than the capacity of 30: the excess is reported and the system is filled to its
  // limit.
  system->startSystem(31);
  EXPECT_EQ(system->particleCount, 30);
  EXPECT_EQ(reports.count(), 1);
}

TEST_F(ParticlesTest, SystemStopsItselfOnceItsDurationIsExceeded) {
  Ref<Particles> system = create<Particles>(100);
  configureStill(*system);
  system->duration = 10;
  system->emissionRate = 1;
  system->startSystem(0);
  for (int i = 0; i < 3; ++i) system->update(3);
  EXPECT_TRUE(system->active);
  system->update(3);  // elapsed 12
  EXPECT_FALSE(system->active);
  // The fourth step passes the limit, since 9 is still below 10 but 12 is not; stopping then sets
  // the elapsed time back to the duration.
  EXPECT_EQ(system->elapsed, 10);
  const int emitted = system->particleCount;
  system->update(3);
  EXPECT_EQ(system->particleCount, emitted);
}

TEST_F(ParticlesTest, ParticleWhoseLifeRunsOutIsDrawnOnceMoreThenRemoved) {
  Ref<Particles> system = create<Particles>(5);
  configureStill(*system);
  system->life = 0.01f;
  system->startSystem(1);
  system->update(0.016f);
  EXPECT_EQ(system->particleCount, 1);
  // particleIdx counts the particles stepped by the last update, so 1 here means the expired
  // particle was still written for drawing.
  EXPECT_EQ(system->particleIdx, 1);
  system->update(0.016f);
  EXPECT_EQ(system->particleCount, 0);
  EXPECT_EQ(system->particleIdx, 0);
}

TEST_F(ParticlesTest, DeadParticleIsReplacedByTheLastLiveOneWhichIsSteppedInTheSameUpdate) {
  Ref<Particles> system = create<Particles>(5);
  configureStill(*system);
  system->startSystem(3);
  // The sizes 10, 11 and 12 serve as labels that show which particle ends up in which slot.
  for (int i = 0; i < 3; ++i) system->particles[static_cast<size_t>(i)].size = 10.0f + i;
  system->particles[0].timeToLive = 0;
  system->update(0.5f);
  EXPECT_EQ(system->particleCount, 2);
  EXPECT_EQ(system->particles[0].size, 12);
  EXPECT_EQ(system->particles[1].size, 11);
  EXPECT_EQ(system->vertices[0].size, 12);  // written for drawing: it was stepped
  // The particle moved into slot 0 lost its 0.5 s in this same update. If the loop went on to the
  // next slot after a removal, it would miss one step and its vertex would be stale.
  EXPECT_FLOAT_EQ(system->particles[0].timeToLive, 99.5f);
}

TEST_F(ParticlesTest, ParticlesMoveByVelocityGravityAndFadeTowardTheirEndColour) {
  Ref<Particles> system = create<Particles>(1);
  configureStill(*system);
  system->setPosition(Vector{100, 50});
  system->speed = 10;  // angle 0: along +x
  system->gravity = Vector{0, 20};
  system->life = 2;
  system->startColor = RGBAColor{1, 0, 0, 1};
  system->endColor = RGBAColor{0, 0, 1, 0};
  system->startSystem(1);
  system->update(1);
  const Particle& p = system->particles[0];
  EXPECT_FLOAT_EQ(p.pos.x, 110);
  // Gravity changes the velocity first, from 0 to 20, and the position then moves by the new
  // velocity. In the other order y would still be 50.
  EXPECT_FLOAT_EQ(p.pos.y, 70);  // velocity 20 after the gravity step
  // One second of a life of two takes each channel halfway from its start to its end value.
  EXPECT_EQ(p.color, (RGBAColor{0.5f, 0, 0.5f, 0.5f}));
}

TEST_F(ParticlesTest, StoppedEmptySystemTellsItsPoolWhichTakesItOut) {
  Ref<AnimationsPool> pool = create<AnimationsPool>();
  Ref<Particles> system = create<Particles>(5);
  configureStill(*system);
  system->life = 0.1f;
  system->setParticlesDelegate(pool.get());
  pool->addChild(system);
  system->startSystem(2);
  // With a duration of -1 the system would stay active, and it reports itself finished only once
  // it is both stopped and empty.
  system->stopSystem();
  pool->update(0.2f);  // the particles' life runs out; drawn once more
  pool->update(0.2f);  // the dead particles are removed
  EXPECT_EQ(system->particleCount, 0);
  pool->update(0.2f);  // the empty system tells the pool
  // The pool does not remove the child during the update in which it is told, but in the next one.
  EXPECT_EQ(pool->getChild(0), system.get());
  pool->update(0.2f);  // which takes it out
  EXPECT_EQ(pool->childsCount(), 0);

  FinishCounter counter;
  system->setParticlesDelegate(&counter);
  for (int i = 0; i < 3; ++i) system->update(0.1f);
  // A stopped, empty system notifies its delegate again on every update, so a delegate has to cope
  // with repeated calls.
  EXPECT_EQ(counter.calls, 3);
}

TEST_F(ParticlesTest, QuadParticlesShowOneOfTheGridsPicturesScaledByTheirSize) {
  const std::vector<AtlasQuad> quads = {{{0, 0, 4, 4}, {}},
                                        {{4, 0, 8, 4}, {}},
                                        {{12, 0, 2, 6}, {}},
                                        {{14, 0, 2, 2}, {}},
                                        {{0, 8, 16, 8}, {}}};
  Ref<Texture2D> atlas = makeAtlas(16, 16, quads);
  Ref<MultiParticles> system = create<MultiParticles>(50, Image::create(atlas));
  configureStill(*system);
  system->size = 2;
  system->startSystem(50);
  std::set<int> seen;
  // Slot i of the drawer belongs to particle i. The texture coordinates identify the picture,
  // which works because the five quads differ; quad 1, for example, must then give a particle of
  // 16 x 8. No update is needed, as the picture is chosen on emission.
  for (int i = 0; i < 50; ++i) {
    const Quad2D& texels = system->drawer->texCoordinates[static_cast<size_t>(i)];
    const auto it = std::find(atlas->quads.begin(), atlas->quads.end(), texels);
    ASSERT_NE(it, atlas->quads.end());
    const auto q = static_cast<size_t>(it - atlas->quads.begin());
    seen.insert(static_cast<int>(q));
    const Particle& p = system->particles[static_cast<size_t>(i)];
    EXPECT_EQ(p.width, quads[q].rect.w * 2);
    EXPECT_EQ(p.height, quads[q].rect.h * 2);
  }
  EXPECT_EQ(seen.size(), 5u);
}

TEST_F(ParticlesTest, QuadRemovalMovesTheLastQuadsPictureAlong) {
  Ref<Texture2D> atlas = makeAtlas(16, 16, {{{0, 0, 4, 4}, {}}, {{4, 0, 8, 4}, {}}});
  Ref<MultiParticles> system = create<MultiParticles>(3, Image::create(atlas));
  configureStill(*system);
  system->startSystem(3);
  // Copied before the update, because the removal rearranges the slots. The picture is kept in the
  // drawer and not in the particle, so both have to move together.
  const Quad2D lastPicture = system->drawer->texCoordinates[2];
  system->particles[0].timeToLive = 0;
  system->update(0.1f);
  EXPECT_EQ(system->drawer->texCoordinates[0], lastPicture);
}

TEST_F(ParticlesTest, ImageGridWithoutQuadsIsRefused) {
  Ref<Texture2D> plain = makeAtlas(8, 8, {});
  AssertionCapture reports;
  Ref<GLGlassBreak> system = create<GLGlassBreak>(Image::create(plain));
  EXPECT_EQ(reports.count(), 1);
  // With no room for particles, the update and draw below have nothing to work on and the count
  // stays 0.
  EXPECT_EQ(system->totalParticles, 0);
  system->update(0.1f);
  system->draw();
  EXPECT_EQ(system->particleCount, 0);
}

TEST_F(ParticlesTest, RotatingQuadsStepTwicePerUpdateButTurnOnce) {
  Ref<Texture2D> atlas = makeAtlas(16, 16, {{{0, 0, 8, 8}, {}}});
  Ref<RotateableMultiParticles> system =
      create<RotateableMultiParticles>(100, Image::create(atlas));
  configureStill(*system);
  system->life = 10;
  system->rotateSpeed = 90;
  system->startSystem(1);
  for (int i = 0; i < 30; ++i) system->update(1.0f / 60);
  const Particle& p = system->particles[0];
  // 30 updates of 1/60 s are 0.5 s, stepped twice, so the life drops from 10 to 9. The turn is
  // applied once: 90 degrees per second gives 45 degrees, stored in radians.
  EXPECT_NEAR(p.timeToLive, 9, 1e-4);                   // aged by 1 s in half a second
  EXPECT_NEAR(p.rotation, std::numbers::pi / 4, 1e-5);  // 90 degrees/s for 0.5 s

  // Life 2 at 10 per second: each particle lasts about 1 s of frames and
  // about 20 are emitted per second.
  Ref<RotateableMultiParticles> stream =
      create<RotateableMultiParticles>(100, Image::create(atlas));
  configureStill(*stream);
  stream->life = 2;
  stream->emissionRate = 10;
  stream->startSystem(0);
  for (int i = 0; i < 60; ++i) stream->update(1.0f / 60);
  EXPECT_NEAR(stream->particleCount, 20, 1);
  // A second round checks that the count has settled, with about as many particles removed as
  // emitted.
  for (int i = 0; i < 60; ++i) stream->update(1.0f / 60);
  EXPECT_NEAR(stream->particleCount, 20, 1);
}

}  // namespace
