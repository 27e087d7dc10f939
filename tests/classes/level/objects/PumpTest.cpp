/*
 * Checks the geometry of pumps and rockets and what they show. The pump is tried at scales 1 and
 * 2, bound to a new place and stepped through its puff. The rocket is set against a pump made at
 * the same place and angle, then drawn and recognised by counting pixels of its colours.
 */
#include "classes/level/objects/Pump.h"

#include <cstdint>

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
    // setBindPoint is the reverse of bindPoint: the offset is taken off, so that the bind point,
    // not the centre, lands on (300, 300).
    EXPECT_NEAR(pump->y, 300 - pump->width * 0.01f, 1e-4);
    // A puff: quads 1, 2, 3 and back to 0.
    pump->playTimeline(0);
    step(*pump, 2, 0.06f);
    EXPECT_EQ(pump->getDrawQuad(), 3);
    step(*pump, 1, 0.06f);
    EXPECT_EQ(pump->getDrawQuad(), 0);
  }
}

// A rocket stands in the pump's frame with the pump's box, drawn as itself
// in its own colours: a red body, yellow fins, a blue window.
TEST_F(PumpTest, ARocketHasThePumpsBoxItsOwnPictureAndADirection) {
  launch();
  Ref<Rocket> rocket = Rocket::createAt(100, 100, 90, 300, 1.5f);
  ASSERT_TRUE(rocket);
  Ref<Pump> pump = Pump::createAt(100, 100, 90);
  EXPECT_EQ(rocket->texture, textureForResource(Pump::RESOURCE));
  EXPECT_EQ(rocket->getDrawQuad(), Rocket::PICTURE_QUAD);
  EXPECT_EQ(rocket->color, (RGBAColor{1, 1, 1, 1}));
  EXPECT_EQ(rocket->bb.x, pump->bb.x);
  EXPECT_EQ(rocket->bb.w, pump->bb.w);
  EXPECT_EQ(rocket->rotation, 180);
  EXPECT_NEAR(rocket->angle, 3.14159265358979, 1e-9);
  EXPECT_EQ(rocket->impulse, 300);
  EXPECT_EQ(rocket->time, 1.5f);
  EXPECT_EQ(rocket->state, Rocket::WAITING);
  // Half a turn puts t1, the left end at rotation 0, on the right: 100 + 57 / 2 = 128.5.
  EXPECT_NEAR(rocket->t1.x, 100 + rocket->bb.w / 2, 1e-4);

  // The level's -90 plus the quarter turn gives rotation 0, so the picture is drawn unturned.
  Ref<Rocket> upright = Rocket::createAt(160, 240, -90, 300, 1);
  const RgbaImage image = drawn([&] { upright->draw(); });
  int red = 0, yellow = 0, blue = 0;
  for (int y = 200; y < 280; ++y) {
    for (int x = 120; x < 200; ++x) {
      const std::uint8_t* p = image.at(x, y);
      // The limits keep the counts apart: green splits red from yellow, and blue needs more than
      // 150 where the other two allow less than 110.
      red += p[0] > 170 && p[1] < 90 && p[2] < 90 ? 1 : 0;
      yellow += p[0] > 200 && p[1] > 160 && p[2] < 110 ? 1 : 0;
      blue += p[2] > 150 && p[2] > p[0] + 40 ? 1 : 0;
    }
  }
  EXPECT_GT(red, 80);
  EXPECT_GT(yellow, 30);
  EXPECT_GT(blue, 10);
}

}  // namespace
