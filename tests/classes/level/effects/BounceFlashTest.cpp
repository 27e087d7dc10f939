#include "classes/level/effects/BounceFlash.h"

#include <numbers>

#include "../objects/LevelObjectsFixture.h"

namespace {

using BounceFlashTest = LevelObjectsTest;

// A flash restarts the pulse at 0; contacts at one whole angle less than
// 0.1 s apart flash once.
TEST_F(BounceFlashTest, ContactsAtTheSameWholeAngleCloseTogetherFlashOnce) {
  launch();
  const struct {
    float first;
    int steps;  // between the two contacts
    float second;
    bool flashesAgain;
  } cases[] = {{90.4f, 3, 90.9f, false},
               {0, 3, 90, true},
               {-30, 3, -30.5f, false},
               {90, 7, 90, true},    // 0.112 s later
               {90, 20, 90, true}};  // after the flash ended
  for (const auto& c : cases) {
    Ref<BounceFlash> flash = create<BounceFlash>(nullptr, 1);
    flash->flashAtPosAndAngle(Vector{100, 100}, c.first);
    EXPECT_TRUE(flash->isEnabled());
    step(*flash, c.steps);
    const float before = flash->phase();
    ASSERT_GT(before, 0);
    flash->flashAtPosAndAngle(Vector{100, 100}, c.second);
    EXPECT_EQ(flash->phase() == 0 && flash->isEnabled(), c.flashesAgain)
        << c.first << " then " << c.second;
  }
}

TEST_F(BounceFlashTest, AFlashEndsAfterHalfASinePulse) {
  launch();
  Ref<BounceFlash> flash = create<BounceFlash>(nullptr, 1);
  EXPECT_FALSE(flash->isEnabled());
  flash->flashAtPosAndAngle(Vector{100, 100}, 0);
  const int steps = static_cast<int>(std::numbers::pi / 15 / STEP);  // 13 steps: 0.208 s
  step(*flash, steps);
  EXPECT_TRUE(flash->isEnabled());
  step(*flash, 1);
  EXPECT_FALSE(flash->isEnabled());
}

// Turned to face the surface, the sparks thrown from 15 (times the scale)
// in front of it, away from the surface.
TEST_F(BounceFlashTest, TheSparksLeaveFromInFrontOfTheSurface) {
  for (const DeviceCase& device : kDevices) {
    launch(device.profile);
    Ref<BounceFlash> flash = create<BounceFlash>(nullptr, 1);
    flash->flashAtPosAndAngle(Vector{200, 100}, 0);
    EXPECT_EQ(flash->flash()->rotation, 90);
    EXPECT_EQ(flash->sparks()->angle, 0);
    expectNear(flash->sparks()->position(),
               Vector{200.0f - 15.0f * static_cast<float>(device.scale), 100});
    EXPECT_EQ(flash->sparks()->particleCount, BounceFlash::SPARKS);
  }
}

TEST_F(BounceFlashTest, ASparkIsTurnedAlongItsFlight) {
  const float quarter = std::numbers::pi_v<float> / 4;
  const struct {
    Vector direction;
    float rotation;
  } cases[] = {{{0, 1}, 3 * quarter}, {{0, -1}, -quarter}, {{1, 0}, quarter}, {{0, 0}, 0}};
  for (const auto& c : cases) {
    EXPECT_NEAR(BounceFlashParticles::sparkRotation(c.direction), c.rotation, 1e-5)
        << c.direction.x << "," << c.direction.y;
  }
}

}  // namespace
