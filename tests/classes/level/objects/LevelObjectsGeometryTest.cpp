// The distances and boxes of the level objects on each device: level values
// are given for the base phone and grow with the device scale, some with the
// retina flag alone, and the ghost's bubble form by the device class.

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
    Rectangle starBox;
    Rectangle bubbleBox;
    Rectangle ghostBubbleBox;
  } cases[] = {
      {"phone", 10, 15, 30, {22, 20, 30, 30}, {0, 0, 57, 57}, {0, 0, 57, 57}},
      {"retina", 20, 30, 60, {44, 40, 55, 55}, {30, 30, 100, 100}, {30, 30, 100, 100}},
      {"tablet", 20, 30, 60, {22, 20, 30, 30}, {0, 0, 57, 57}, {30, 30, 100, 100}},
      {"retina-tablet", 40, 60, 120, {44, 40, 55, 55}, {30, 30, 100, 100}, {60, 60, 200, 200}},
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
    EXPECT_EQ(GhostBubble::createForGhostAt(0, 0)->bb, c.ghostBubbleBox);
  }
}

}  // namespace
