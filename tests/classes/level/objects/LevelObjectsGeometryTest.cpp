// The distances and boxes of the level objects on each device: level values
// are given for the base phone and grow with the device scale, some with the
// retina flag alone.

#include "LevelObjectsFixture.h"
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
    Rectangle starBox;
    Rectangle bubbleBox;
  } cases[] = {
      {"phone", 10, 15, 30, {22, 20, 30, 30}, {0, 0, 57, 57}},
      {"retina", 20, 30, 60, {44, 40, 55, 55}, {30, 30, 100, 100}},
      {"tablet", 20, 30, 60, {22, 20, 30, 30}, {0, 0, 57, 57}},
      {"retina-tablet", 40, 60, 120, {44, 40, 55, 55}, {30, 30, 100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    launch(c.profile);
    EXPECT_EQ(create<Grab>()->collisionRadius(), c.grab);
    Ref<Star> star = Star::createAt(0, 0, 0, Random::shared());
    EXPECT_EQ(star->collisionRadius(), c.star);
    EXPECT_EQ(star->bb, c.starBox);
    EXPECT_EQ(Sock::createAt(0, 0, 1)->collisionRadius(), c.sock);
    EXPECT_EQ(Bubble::createAt(0, 0)->bb, c.bubbleBox);
  }
}

}  // namespace
