#include "classes/level/objects/Pump.h"

#include "LevelObjectsFixture.h"
#include "classes/level/objects/Rocket.h"

namespace {

using PumpTest = LevelObjectsTest;

TEST_F(PumpTest, APumpBlowsAlongItsAngleAndBindsJustAheadOfItsCentre) {
  for (const DeviceCase& d : {kDevices[0], kDevices[1]}) {
    SCOPED_TRACE(d.profile);
    launch(d.profile);
    Ref<Pump> pump = Pump::createAt(100, 100, 0);
    ASSERT_TRUE(pump);
    EXPECT_EQ(pump->rotation, 90) << "a quarter turn more than the level's angle";
    EXPECT_EQ(pump->bb, d.retina ? (Rectangle{188, 190, 114, 114}) : (Rectangle{94, 95, 57, 57}));
    // The width line, upright for a pump turned a quarter.
    EXPECT_NEAR(pump->t1.x, 100, 1e-4);
    EXPECT_NEAR(pump->t1.y, 100 - pump->bb.w / 2, 1e-4);
    EXPECT_NEAR(pump->t2.y, 100 + pump->bb.w / 2, 1e-4);
    EXPECT_EQ(pump->collisionRadius(), pump->width * 0.13f);
    const Vector bind = pump->bindPoint();
    EXPECT_NEAR(bind.x, 100, 1e-4);
    EXPECT_NEAR(bind.y, 100 + pump->width * 0.01f, 1e-4);
    pump->setBindPoint(Vector{300, 300});
    EXPECT_NEAR(pump->x, 300, 1e-4);
    EXPECT_NEAR(pump->y, 300 - pump->width * 0.01f, 1e-4);
    // A puff: quads 1, 2, 3 and back to 0.
    pump->playTimeline(0);
    step(*pump, 2, 0.06f);
    EXPECT_EQ(pump->getDrawQuad(), 3);
    step(*pump, 1, 0.06f);
    EXPECT_EQ(pump->getDrawQuad(), 0);
  }
}

TEST_F(PumpTest, ARocketIsARedPumpWithADirection) {
  launch();
  Ref<Rocket> rocket = Rocket::createAt(100, 100, 90, 300, 1.5f);
  ASSERT_TRUE(rocket);
  EXPECT_EQ(rocket->color, (RGBAColor{1, 0, 0, 1}));
  EXPECT_EQ(rocket->texture, textureForResource(Pump::RESOURCE));
  EXPECT_EQ(rocket->rotation, 180);
  EXPECT_NEAR(rocket->angle, 3.14159265358979, 1e-9);
  EXPECT_EQ(rocket->impulse, 300);
  EXPECT_EQ(rocket->time, 1.5f);
  EXPECT_EQ(rocket->state, Rocket::WAITING);
  EXPECT_NEAR(rocket->t1.x, 100 + rocket->bb.w / 2, 1e-4);
}

}  // namespace
