// The distances and boxes of the level objects on each device: level values
// are given for the base phone and grow with the device scale, some with the
// level's retina values (the retina phone's and every tablet's), and the
// ghost's bubble form by the device class. A retina tablet's level is the
// retina phone's twice as large, its pictures the retina art drawn twice as
// large: a box grows with them, so that the play is the same.

#include "LevelObjectsFixture.h"
#include "classes/level/mechanisms/GhostBubble.h"
#include "classes/level/objects/Bubble.h"
#include "classes/level/objects/Grab.h"
#include "classes/level/objects/Sock.h"
#include "classes/level/objects/Star.h"

namespace {

using LevelObjectsGeometryTest = LevelObjectsTest;

TEST_F(LevelObjectsGeometryTest, BeltRadiiAndBoxesFollowTheDevice) {
  struct Case {
    const char* profile;
    float grab;
    float star;
    float sock;
    Rectangle starBox;    // in the art of the level's values
    Rectangle bubbleBox;  // in the art of the level's values
    float grown;          // the level's magnification
    Rectangle ghostBubbleBox;
  } cases[] = {
      {"phone", 10, 15, 30, {22, 20, 30, 30}, {0, 0, 57, 57}, 1, {0, 0, 57, 57}},
      {"retina", 20, 30, 60, {44, 40, 55, 55}, {30, 30, 100, 100}, 1, {30, 30, 100, 100}},
      {"tablet", 20, 30, 60, {44, 40, 55, 55}, {30, 30, 100, 100}, 1, {30, 30, 100, 100}},
      {"retina-tablet", 40, 60, 120, {44, 40, 55, 55}, {30, 30, 100, 100}, 2, {60, 60, 200, 200}},
  };
  const auto grownBy = [](Rectangle box, float grown) {
    return Rectangle{box.x * grown, box.y * grown, box.w * grown, box.h * grown};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    launch(c.profile);
    EXPECT_EQ(create<Grab>()->collisionRadius(), c.grab);
    Ref<Star> star = Star::createAt(0, 0, 0, Random::shared());
    EXPECT_EQ(star->collisionRadius(), c.star);
    EXPECT_EQ(star->bb, grownBy(c.starBox, c.grown));
    EXPECT_EQ(Sock::createAt(0, 0, 1)->collisionRadius(), c.sock);
    Ref<Bubble> bubble = Bubble::createAt(0, 0);
    EXPECT_EQ(bubble->bb, grownBy(c.bubbleBox, c.grown));
    EXPECT_EQ(GhostBubble::createForGhostAt(0, 0)->bb, c.ghostBubbleBox);
  }
}

}  // namespace
