#include "classes/level/objects/LightBulb.h"

#include "LevelObjectsFixture.h"
#include "tillerkit/base/Diagnostics.h"

namespace {

using LightBulbTest = LevelObjectsTest;

TEST_F(LightBulbTest, BulbNumbersNameTheBodiesThreeToSeven) {
  launch();
  const char* names[] = {"first", "second", "third", "fourth", "fifth"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(LightBulb::candyNumberForBulbNumber(names[i]), 3 + i);
  }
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
  bulb->matPoint->prevPos = Vector{100, 100};
  bulb->setBindPoint(Vector{110, 90});
  EXPECT_EQ(bulb->position(), (Vector{110, 90}));
  EXPECT_EQ(bulb->matPoint->pos, (Vector{110, 90}));
  EXPECT_EQ(bulb->matPoint->prevPos, (Vector{100, 100})) << "the move counts as motion";
  EXPECT_EQ(bulb->collisionRadius(), bulb->width * 0.15f);
}

}  // namespace
