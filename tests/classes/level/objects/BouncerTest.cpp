/*
 * Checks a bouncer's geometry and motion: where its two collision lines lie, how they follow it,
 * which previous position it remembers and how its bounce animation runs. Each test launches a
 * device profile before creating a bouncer, because the picture and the line offsets are checked
 * per profile. The tests then move it by bind point, by timeline steps or by a mover, and read the
 * line ends back, since position and lines have to change together.
 */
#include "classes/level/objects/Bouncer.h"

#include "LevelObjectsFixture.h"

namespace {

using BouncerTest = LevelObjectsTest;

TEST_F(BouncerTest, ItsLinesLieHalfTheThicknessEitherSideOfItsCentre) {
  struct Case {
    const char* profile;
    int width;
    // Degrees, clockwise on a screen with y down: a quarter turn takes the offset (-h, -k) to (k,
    // -h), so with k 5 t1 goes from (100 - h, 195) to (105, 200 - h).
    double angle;
    float k;
  } cases[] = {{"phone", 1, 0, 5},
               {"phone", 2, 90, 5},
               {"retina", 1, 90, 5},
               {"tablet", 2, 0, 5},
               {"retina-tablet", 1, 90, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.profile << " width " << c.width << " at " << c.angle);
    launch(c.profile);
    Ref<Bouncer> bouncer = Bouncer::createWithPosXYWidthAngle(100, 200, c.width, c.angle);
    ASSERT_TRUE(bouncer);
    EXPECT_EQ(bouncer->texture, textureForResource(c.width == 1 ? 179 : 180));
    // The 1 or 2 given at creation picks the texture; this width is a different measure, and half
    // of it reaches from the centre to either end of a line.
    const float h = bouncer->width / 2;
    EXPECT_EQ(bouncer->collisionRadius(), h);
    if (c.angle == 0) {
      expectNear(bouncer->t1, Vector{100 - h, 200 - c.k});
      expectNear(bouncer->t2, Vector{100 + h, 200 - c.k});
      expectNear(bouncer->b1, Vector{100 - h, 200 + c.k});
      expectNear(bouncer->b2, Vector{100 + h, 200 + c.k});
    } else {
      // Turned a quarter: two upright lines k either side of the centre.
      expectNear(bouncer->t1, Vector{100 + c.k, 200 - h});
      expectNear(bouncer->t2, Vector{100 + c.k, 200 + h});
      expectNear(bouncer->b1, Vector{100 - c.k, 200 - h});
      expectNear(bouncer->b2, Vector{100 - c.k, 200 + h});
    }
    EXPECT_NEAR(bouncer->angle, c.angle * 3.14159265358979 / 180, 1e-9);
    // A new bouncer starts with its own position as the previous one, so it shows no motion before
    // its first move.
    EXPECT_EQ(bouncer->prevPosition2(), (Vector{100, 200}));
  }
}

TEST_F(BouncerTest, ABeltMoveKeepsThePreviousPositionUnlessTooSmall) {
  launch();
  Ref<Bouncer> bouncer = Bouncer::createWithPosXYWidthAngle(100, 200, 1, 0);
  bouncer->setBindPoint(Vector{100.0005f, 200});
  EXPECT_EQ(bouncer->x, 100) << "less than 0.001 is no move";
  bouncer->setBindPoint(Vector{110, 200});
  EXPECT_EQ(bouncer->prevPosition2(), (Vector{100, 200}));
  EXPECT_NEAR(bouncer->t1.x, 110 - bouncer->width / 2, 1e-4) << "its lines moved along";
  bouncer->setBindPoint(Vector{120, 200});
  EXPECT_EQ(bouncer->prevPosition2(), (Vector{110, 200}));
  bouncer->didMoveToOtherSide();
  EXPECT_EQ(bouncer->prevPosition2(), (Vector{120, 200})) << "a wrap is no motion";
}

TEST_F(BouncerTest, ABounceFlipsThroughFiveFramesAndBack) {
  launch();
  Ref<Bouncer> bouncer = Bouncer::createWithPosXYWidthAngle(100, 200, 2, 0);
  EXPECT_EQ(bouncer->getDrawQuad(), 0) << "at rest before any bounce";
  bouncer->playTimeline(0);
  step(*bouncer, 9, 0.02f);  // 0.18 s: the fifth frame
  EXPECT_EQ(bouncer->getDrawQuad(), 4);
  step(*bouncer, 2, 0.02f);  // 0.22 s: back to rest 0.04 s after it
  EXPECT_EQ(bouncer->getDrawQuad(), 0);
}

TEST_F(BouncerTest, AMovingBouncerCarriesItsLines) {
  launch();
  Ref<Bouncer> bouncer = Bouncer::createWithPosXYWidthAngle(100, 200, 1, 0);
  // The element's angle replaces the 0 given at creation: t1 ends up 5 to the right of the centre,
  // as in the quarter-turn case. Half a second at speed 100 covers 50 of the path's 100 units,
  // from y 200 to 250.
  bouncer->parseMover(element({{"path", "0,100"}, {"moveSpeed", "100"}, {"angle", "90"}}));
  bouncer->update(0.5f);
  EXPECT_EQ(bouncer->y, 250);
  EXPECT_NEAR(bouncer->t1.x, 105, 1e-4);
  EXPECT_NEAR(bouncer->t1.y, 250 - bouncer->width / 2, 1e-4);
}

}  // namespace
