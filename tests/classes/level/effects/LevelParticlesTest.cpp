// The level's particle bursts: a candy's shards on spikes and a pump's puff,
// on their own and where the level makes them.

#include <algorithm>
#include <cmath>

#include "classes/level/GameSceneFixture.h"
#include "classes/level/effects/CandyBreak.h"
#include "classes/level/effects/PumpDirt.h"
#include "classes/level/objects/Pump.h"

namespace {

class LevelParticlesTest : public GameSceneTest {
protected:
  void SetUp() override { launchScene(); }

  // Whether the system's particle i shows one of the grid's quads first..last.
  static bool showsQuadBetween(const MultiParticles& system, int i, int first, int last) {
    const Quad2D& shown = system.drawer->texCoordinates[static_cast<size_t>(i)];
    const auto& quads = system.imageGrid->texture->quads;
    return std::any_of(quads.begin() + first, quads.begin() + last + 1,
                       [&](const Quad2D& quad) { return quad == shown; });
  }
  template <class T>
  static int countIn(BaseElement& pool) {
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
    EXPECT_TRUE(showsQuadBetween(*shards, i, CandyBreak::FIRST_SHARD_QUAD, CandyBreak::LAST_SHARD_QUAD));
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
  const Particle first = puff->particles[0];
  const float frame = 1.0f / 60;
  puff->update(frame);
  const Particle& later = puff->particles[0];
  EXPECT_NEAR(later.dir.x, first.dir.x * 0.9f, 1e-3);
  // Moved by a frame at full speed and one at nine tenths.
  EXPECT_NEAR(later.pos.x - first.pos.x, first.dir.x * frame * 1.9f, 1e-2);
  EXPECT_NEAR(later.timeToLive, 0.6f - 2 * frame, 1e-4);
  for (int i = 0; i < 16; ++i) puff->update(frame);
  EXPECT_GT(puff->particleCount, 0);
  for (int i = 0; i < 3; ++i) puff->update(frame);
  EXPECT_EQ(puff->particleCount, 0) << "0.6 s of life aged twice a frame";
}

TEST_F(LevelParticlesTest, SpikesShatterTheCandyAndAPumpPuffs) {
  build(
      levelText("<candy x='160' y='100'/><spike1 x='160' y='200' size='1'/>"
                "<pump x='60' y='300' angle='0'/><target x='300' y='420'/>"));
  for (int i = 0; i < 120 && !scene->noCandy; ++i) scene->update(0);
  ASSERT_TRUE(scene->noCandy);
  EXPECT_EQ(countIn<CandyBreak>(*scene->aniPool), 1);
  auto* pump = at<Pump>(scene->pumps, 0);
  scene->operatePump(pump);
  ASSERT_EQ(countIn<PumpDirt>(*scene->aniPool), 1);
}

}  // namespace
