// The level's particle bursts: a candy's shards on spikes and a pump's puff,
// on their own and where the level makes them.

#include <algorithm>
#include <cmath>

#include "classes/level/GameSceneFixture.h"
#include "classes/level/effects/CandyBreak.h"
#include "classes/level/effects/HintParticles.h"
#include "classes/level/effects/PumpDirt.h"
#include "classes/level/effects/Snow.h"
#include "classes/level/objects/Pump.h"

namespace {

class LevelParticlesTest : public GameSceneTest {
protected:
  void SetUp() override { launchScene(); }

  // Whether the system's particle i shows one of the grid's quads first..last.
  static bool showsQuadBetween(const MultiParticles& system, int i, int first, int last) {
    // Entry i of the drawer's texture coordinates belongs to particle i. Comparing it with the
    // grid's quads tells which picture was picked at random, and the + 1 below makes last
    // inclusive.
    const Quad2D& shown = system.drawer->texCoordinates[static_cast<size_t>(i)];
    const auto& quads = system.imageGrid->texture->quads;
    return std::any_of(quads.begin() + first, quads.begin() + last + 1,
                       [&](const Quad2D& quad) { return quad == shown; });
  }
  template <class T>
  static int countIn(BaseElement& pool) {
    // Counts by dynamic type, since the pool mixes different kinds of effects; children of another
    // type cast to null and add nothing.
    int found = 0;
    for (int i = 0; i < pool.childsCount(); ++i)
      found += dynamic_cast<T*>(pool.getChild(i)) ? 1 : 0;
    return found;
  }
};

TEST_F(LevelParticlesTest, ACandyBreaksIntoFiveSpinningShardsOfItsOwnPicture) {
  Ref<Image> candy = Image::createWithResID(GameScene::CANDY_RESOURCE);
  ASSERT_TRUE(candy);
  Ref<CandyBreak> shards = create<CandyBreak>(5, candy.get());
  shards->startSystem(5);
  ASSERT_EQ(shards->particleCount, 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shards->particles[static_cast<size_t>(i)].width, 16);
    EXPECT_TRUE(
        showsQuadBetween(*shards, i, CandyBreak::FIRST_SHARD_QUAD, CandyBreak::LAST_SHARD_QUAD));
    // The y axis points down the screen, so a negative y is upwards.
    EXPECT_LT(shards->particles[static_cast<size_t>(i)].dir.y, 0) << "thrown upwards";
  }
}

TEST_F(LevelParticlesTest, APuffSlowsDownAndIsGoneAfterHalfItsLife) {
  Ref<Image> pump = Image::createWithResID(Pump::RESOURCE);
  ASSERT_TRUE(pump);
  Ref<PumpDirt> puff = create<PumpDirt>(5, 0, pump.get());
  puff->startSystem(5);
  ASSERT_EQ(puff->particleCount, 5);
  EXPECT_TRUE(showsQuadBetween(*puff, 0, PumpDirt::FIRST_PUFF, PumpDirt::LAST_PUFF));
  // This has to be a copy: update changes the particle in place, and a reference would compare the
  // new values with themselves.
  const Particle first = puff->particles[0];
  const float frame = 1.0f / 60;
  puff->update(frame);
  const Particle& later = puff->particles[0];
  EXPECT_NEAR(later.dir.x, first.dir.x * 0.9f, 1e-3);
  // Moved by a frame at full speed and one at nine tenths.
  EXPECT_NEAR(later.pos.x - first.pos.x, first.dir.x * frame * 1.9f, 1e-2);
  EXPECT_NEAR(later.timeToLive, 0.6f - 2 * frame, 1e-4);
  // Each update takes 2/60 s off the life. After 17 updates 0.6 - 34/60 leaves about 0.03 s, so
  // the puff is still there; the 18th uses up the rest, and the three updates below go past it.
  for (int i = 0; i < 16; ++i) puff->update(frame);
  EXPECT_GT(puff->particleCount, 0);
  for (int i = 0; i < 3; ++i) puff->update(frame);
  EXPECT_EQ(puff->particleCount, 0) << "0.6 s of life aged twice a frame";
}

TEST_F(LevelParticlesTest, SpikesShatterTheCandyAndAPumpPuffs) {
  build(
      levelText("<candy x='160' y='100'/><spike1 x='160' y='200' size='1'/>"
                "<pump x='60' y='300' angle='0'/><target x='300' y='420'/>"));
  // The limit of 120 updates makes a candy that never reaches the spikes fail the assertion
  // instead of looping for ever.
  for (int i = 0; i < 120 && !scene->noCandy; ++i) scene->update(0);
  ASSERT_TRUE(scene->noCandy);
  EXPECT_EQ(countIn<CandyBreak>(*scene->aniPool), 1);
  auto* pump = at<Pump>(scene->pumps, 0);
  scene->operatePump(pump);
  ASSERT_EQ(countIn<PumpDirt>(*scene->aniPool), 1);
}

TEST_F(LevelParticlesTest, SnowDriftsWithTheWindAndLeavesOnlyBelowTheScreen) {
  const Rectangle screen{0, 0, 320, 480};
  // Angles are measured from the x axis towards the bottom of the screen, so 90 is straight down
  // and more than 90 leans left. The vector (-300, 784) lies at about 111 degrees and (300, 784)
  // at about 69, which add up to 180.
  Ref<Snow> left = create<Snow>(screen, Vector{-300, 784});
  Ref<Snow> right = create<Snow>(screen, Vector{300, 784});
  EXPECT_GT(left->angle, 90);
  EXPECT_LT(left->angle, 180);
  EXPECT_NEAR(left->angle + right->angle, 180, 1e-3) << "mirrored";

  left->startSystem(2);
  ASSERT_EQ(left->particleCount, 2);
  // Both flakes are overwritten by hand, because their random start would leave it open which one
  // is in sight. With dir at zero, the fall comes from radialAccel alone, which acts as a speed
  // here: 20 * 0.016 moves a flake by 0.32 in one step.
  Particle& aside = left->particles[0];
  aside.pos = Vector{-200, 100};  // off the screen to the left, falling
  aside.dir = Vector{0, 0};
  aside.radialAccel = 20;
  aside.timeToLive = -5;  // life never ends a flake
  Particle& shown = left->particles[1];
  shown.pos = Vector{160, 240};
  shown.dir = Vector{0, 0};
  shown.radialAccel = 20;
  left->update(STEP);
  EXPECT_EQ(left->particleCount, 2);
  EXPECT_EQ(left->numToDraw, 1) << "only the flake near the screen is drawn";
  EXPECT_NEAR(left->particles[1].pos.y, 240 + 20 * STEP, 1e-4);
  // The same flake that survived far to the left now goes, though only its height was changed: 531
  // is 51 below the screen's bottom edge.
  left->particles[0].pos.y = 531;
  left->update(STEP);
  EXPECT_EQ(left->particleCount, 1) << "gone past the bottom limit";
}

TEST_F(LevelParticlesTest, FlakesOfOddAndEvenFallSpeedsSpinOppositeWays) {
  Ref<Snow> snow = create<Snow>(Rectangle{0, 0, 320, 480}, Vector{0, 784});
  snow->startSystem(1);
  Particle& flake = snow->particles[0];
  // Resets the flake and updates by zero time, which rebuilds its corners without moving it. An
  // upright flake gives 0, and the sign of the result tells which way it is turned.
  const auto tiltOfTopEdge = [&](float fall) {
    flake.pos = Vector{160, 240};
    flake.dir = Vector{0, 0};
    flake.radialAccel = fall;
    flake.timeToLive = 0.5f;
    snow->update(0);
    const Quad2D& corners = snow->realDrawer->vertices[0];
    return corners.trY - corners.tlY;
  };
  // The whole part of the fall speed decides: 22 is even and 21 is odd. Rounding would make both
  // odd, 23 and 21, and the tilts would no longer be opposite.
  const float even = tiltOfTopEdge(22.7f);
  const float odd = tiltOfTopEdge(21.3f);
  // Without this check two upright flakes would pass as mirrored, since 0 equals -0.
  EXPECT_GT(std::fabs(even), 1);
  EXPECT_NEAR(odd, -even, 1e-3);
}

TEST_F(LevelParticlesTest, AWindyLevelSnows) {
  build(
      levelText("<candy x='160' y='100'/><grab x='160' y='40' length='60' radius='-1'/>"
                "<wind angle='180' power='200'/><target x='300' y='420'/>"));
  ASSERT_EQ(countIn<Snow>(*scene->aniPool), 1);
  // countIn gives only a number, so the pool is searched again for the snow itself.
  for (int i = 0; i < scene->aniPool->childsCount(); ++i) {
    if (auto* snow = dynamic_cast<Snow*>(scene->aniPool->getChild(i))) {
      EXPECT_EQ(snow->particleCount, 20);
      EXPECT_GT(snow->angle, 90) << "blown left";
    }
  }
}

TEST_F(LevelParticlesTest, AHintTapBurstsAndIsGoneWithinHalfASecond) {
  Ref<Image> sparks = Image::createWithResID(KVBResourceMgr::mapResource(240));
  ASSERT_TRUE(sparks);
  Ref<HintParticles> burst = create<HintParticles>(30, sparks.get());
  burst->x = 100;
  burst->y = 100;
  burst->startSystem(10);
  const float frame = 1.0f / 60;
  // Seven updates make 0.117 s, just past the emission time, so the system has stopped by itself
  // and holds more than the 10 sparks it started with. The 31 updates further down add 0.517 s,
  // enough to outlast a spark born at the very end.
  for (int i = 0; i < 7; ++i) burst->update(frame);
  EXPECT_GT(burst->particleCount, 10) << "a tenth of a second of emission";
  EXPECT_FALSE(burst->active);
  for (int i = 0; i < 31; ++i) burst->update(frame);  // the last spark, half a second on
  EXPECT_EQ(burst->particleCount, 0);
}

}  // namespace
