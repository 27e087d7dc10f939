/*
 * Checks a light bulb's number from its name, its sizes on each device, how a belt moves it and
 * the light it throws. The tests launch a profile through the fixture first, since sizes and
 * pictures follow the running device. The last test judges the glow by drawn pixels instead of
 * fields, at the smallest and the largest scale.
 */
#include "classes/level/objects/LightBulb.h"

#include "LevelObjectsFixture.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"

namespace {

using LightBulbTest = LevelObjectsTest;

TEST_F(LightBulbTest, BulbNumbersNameTheBodiesThreeToSeven) {
  launch();
  const char* names[] = {"first", "second", "third", "fourth", "fifth"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(LightBulb::candyNumberForBulbNumber(names[i]), 3 + i);
  }
  // The capture opens after the good names, so the four reports are one for each bad name. The
  // match is exact: a capital letter or a digit is refused.
  AssertionCapture reports;
  for (const char* bad : {"sixth", "", "First", "3"}) {
    EXPECT_EQ(LightBulb::candyNumberForBulbNumber(bad), -1) << bad;
  }
  EXPECT_EQ(reports.count(), 4);
}

TEST_F(LightBulbTest, TheGlowCoversTheLitRadiusOnEveryDevice) {
  for (const DeviceCase& d : kDevices) {
    SCOPED_TRACE(d.profile);
    launch(d.profile);
    const float s = static_cast<float>(d.scale);
    Ref<LightBulb> bulb = LightBulb::createForLevel("second", Vector{10 * s, 20 * s}, 50 * s);
    ASSERT_TRUE(bulb);
    EXPECT_EQ(bulb->candyNumber, 4);
    EXPECT_EQ(bulb->litRadius, 50 * s);
    // The expected factor holds no device scale: while the lit radius goes from 50 to 200, it
    // stays 107.5 / 73, about 1.47.
    EXPECT_FLOAT_EQ(bulb->light->scaleX, 50 * 2.15f / 73);
    EXPECT_EQ(bulb->selfRadius, 17 * s);
    EXPECT_EQ(bulb->bb, (Rectangle{46 * s, 49 * s, 35 * s, 35 * s}));
    EXPECT_EQ(bulb->matPoint->pos, (Vector{10 * s, 20 * s}));
    EXPECT_EQ(bulb->matPoint->weight(), 1);
    EXPECT_EQ(bulb->light->blendingMode, BLENDING_ADDITIVE);
  }
}

TEST_F(LightBulbTest, ABeltMovesTheBulbAndItsPointButNotItsPreviousPosition) {
  launch();
  Ref<LightBulb> bulb = LightBulb::createForLevel("first", Vector{100, 100}, 80);
  // With the previous position fixed at the start, the bind leaves a difference of (10, -10)
  // between it and the point; moving both would wipe that motion out.
  bulb->matPoint->prevPos = Vector{100, 100};
  bulb->setBindPoint(Vector{110, 90});
  EXPECT_EQ(bulb->position(), (Vector{110, 90}));
  EXPECT_EQ(bulb->matPoint->pos, (Vector{110, 90}));
  EXPECT_EQ(bulb->matPoint->prevPos, (Vector{100, 100})) << "the move counts as motion";
  EXPECT_EQ(bulb->collisionRadius(), bulb->width * 0.15f);
}

// The glow lights the dark as the picture of its gradient did: the colour
// added to black at each distance from the bulb (a fraction of the glow's
// reach, 2.15 lit radii), as the picture drew it on the phone, within 8 of
// 255 (the picture's 16-bit colours were steps of 8.5 apart at half
// strength), in every direction and on the largest screen alike; nothing
// at its reach and beyond.
TEST_F(LightBulbTest, TheGlowLightsTheDarkAsThePictureOfItsGradientDid) {
  struct Sample {
    float at;
    int r, g, b;
  };
  const Sample samples[] = {{0.2f, 83, 76, 41}, {0.3f, 63, 53, 22}, {0.45f, 36, 30, 9},
                            {0.6f, 18, 15, 5},  {0.75f, 7, 7, 2},   {0.9f, 1, 1, 0}};
  // Each direction has length 1 (0.36 + 0.64 for the slanted ones), so a fraction means the same
  // distance in all three.
  const Vector directions[] = {{1, 0}, {-0.6f, 0.8f}, {0.6f, -0.8f}};
  for (const char* device : {"phone", "retina-tablet"}) {
    SCOPED_TRACE(device);
    launch(device);
    const float s = static_cast<float>(deviceScale());
    const Vector centre{SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2};
    Ref<LightBulb> bulb = LightBulb::createForLevel("first", centre, 60 * s);
    const RgbaImage image = drawn([&] { bulb->draw(); });
    // This is 129 on the phone and 516 at scale 4, so the nearest sample, at 0.2, lies 25.8 from
    // the centre on the phone.
    const float reach = 60 * s * 2.15f;
    const auto at = [&](Vector direction, float fraction) {
      return image.at(static_cast<int>(centre.x + direction.x * fraction * reach),
                      static_cast<int>(centre.y + direction.y * fraction * reach));
    };
    for (const Vector& direction : directions) {
      for (const Sample& sample : samples) {
        const std::uint8_t* p = at(direction, sample.at);
        SCOPED_TRACE(testing::Message() << sample.at << " of the reach towards (" << direction.x
                                        << ", " << direction.y << ")");
        EXPECT_NEAR(p[0], sample.r, 8);
        EXPECT_NEAR(p[1], sample.g, 8);
        EXPECT_NEAR(p[2], sample.b, 8);
      }
      // On the phone this is 132.9 from the centre, just past the edge of the glow, where the sum
      // must be exactly 0.
      const std::uint8_t* beyond = at(direction, 1.03f);
      EXPECT_EQ(beyond[0] + beyond[1] + beyond[2], 0) << direction.x;
    }
  }
}

}  // namespace
