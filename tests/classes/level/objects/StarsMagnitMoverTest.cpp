/*
 * Checks that a mover pulls a star's position towards the candy inside a radius that grows with
 * the device's scale, and that all movers share one looping sound. Each mover that pulls counts
 * towards a common total, and the sound stops when that total falls to 0. Pausing or destroying a
 * mover takes its share away.
 */
#include "classes/level/objects/StarsMagnitMover.h"

#include "LevelObjectsFixture.h"
#include "classes/level/objects/Star.h"

namespace {

using StarsMagnitMoverTest = LevelObjectsTest;

TEST_F(StarsMagnitMoverTest, AStarWithinTheRadiusFliesAtTheCandy) {
  for (const DeviceCase& d : kDevices) {
    SCOPED_TRACE(d.profile);
    launch(d.profile);
    const float r = 85.0f * static_cast<float>(d.scale);
    EXPECT_EQ(StarsMagnitMover::attractionRadius(), r);
    Ref<Star> candy = Star::createAt(0, 0, 0, Random::shared());
    candy->x = 0;
    candy->y = 0;
    Ref<StarsMagnitMover> atEdge = create<StarsMagnitMover>(candy, Vector{r, 0}, 500);
    atEdge->update(STEP);
    EXPECT_EQ(atEdge->pos, (Vector{r, 0})) << "exactly at the radius it stays";
    // One unit inside the radius is enough. At speed 500 a step of 0.016 s covers 8 units, so at
    // scale 1 the star goes from 84 to 76.
    Ref<StarsMagnitMover> inside = create<StarsMagnitMover>(candy, Vector{0, r - 1}, 500);
    inside->update(STEP);
    EXPECT_NEAR(inside->pos.y, r - 1 - 500 * STEP, 1e-3);
    EXPECT_EQ(inside->pos.x, 0);
    inside->pause();
    inside->update(STEP);
    EXPECT_NEAR(inside->pos.y, r - 1 - 500 * STEP, 1e-3) << "paused";
  }
}

TEST_F(StarsMagnitMoverTest, TheMagnetSoundPlaysWhileAnyStarIsPulled) {
  launch();
  Ref<Star> candy = Star::createAt(0, 0, 0, Random::shared());
  candy->x = candy->y = 0;
  // Both stars start within 85 units of the candy, the smallest radius, so both pull from their
  // first update.
  Ref<StarsMagnitMover> first = create<StarsMagnitMover>(candy, Vector{50, 0}, 100);
  Ref<StarsMagnitMover> second = create<StarsMagnitMover>(candy, Vector{0, 60}, 100);
  first->update(STEP);
  second->update(STEP);
  EXPECT_EQ(StarsMagnitMover::soundingMovers(), 2);
  EXPECT_TRUE(soundPlaying(StarsMagnitMover::MAGNET_SOUND));
  first->pause();
  first->update(STEP);
  EXPECT_TRUE(soundPlaying(StarsMagnitMover::MAGNET_SOUND)) << "the second still pulls";
  second.reset();  // a mover that goes turns its share off
  // The count reaches 0 here because the paused first mover had already given up its share.
  EXPECT_EQ(StarsMagnitMover::soundingMovers(), 0);
  EXPECT_FALSE(soundPlaying(StarsMagnitMover::MAGNET_SOUND));
  first->unpause();
  first->update(STEP);
  EXPECT_TRUE(soundPlaying(StarsMagnitMover::MAGNET_SOUND));
  // Destroyed while still pulling, without a pause or a last update, the mover must silence the
  // sound itself.
  first.reset();
  EXPECT_FALSE(soundPlaying(StarsMagnitMover::MAGNET_SOUND));
}

}  // namespace
