/*
 * Checks where a sock is bound, where its mouth lines lie and when its flash hides. The bind point
 * and the lines are read again after the sock is turned, scaled or moved, to show that they follow
 * it. Expected offsets are worked out from the unturned sock.
 */
#include "classes/level/objects/Sock.h"

#include "LevelObjectsFixture.h"
#include "tillerkit/visual/Timeline.h"

namespace {

using SockTest = LevelObjectsTest;

TEST_F(SockTest, ASockBindsBelowItsOpeningTurnedAndScaledWithIt) {
  struct Case {
    const char* profile;
    Vector offset;  // below the opening, at scale 1
  } cases[] = {{"phone", {-3, 25}},
               {"retina", {-6, 50}},
               {"tablet", {-6, 76}},
               {"retina-tablet", {-12, 152}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    launch(c.profile);
    Ref<Sock> sock = Sock::createAt(200, 300, 1);
    ASSERT_TRUE(sock);
    EXPECT_EQ(sock->scaleX, 0.7f);
    EXPECT_EQ(sock->maxScale(), 0.7f);
    EXPECT_EQ(sock->minScale(), 0.35f);
    // On the phone (-3, 25) at scale 0.7 is (-2.1, 17.5), which gives (197.9, 317.5).
    expectNear(sock->bindPoint(), Vector{200 + c.offset.x * 0.7f, 300 + c.offset.y * 0.7f});
    // Turned a quarter, the offset turns too: (dx, dy) becomes (-dy, dx).
    sock->rotation = 90;
    sock->setScale(0.5f);
    expectNear(sock->bindPoint(), Vector{200 - c.offset.y * 0.5f, 300 + c.offset.x * 0.5f});
    sock->setBindPoint(Vector{50, 60});
    expectNear(sock->bindPoint(), Vector{50, 60});
  }
}

TEST_F(SockTest, TheMouthLinesAndTheLevelsQuarterTurn) {
  for (const DeviceCase& d : {kDevices[0], kDevices[1]}) {
    SCOPED_TRACE(d.profile);
    launch(d.profile);
    const float h = d.retina ? 30 : 15;
    const float e = d.retina ? 2 : 1;
    Ref<Sock> sock = Sock::createAt(100, 100, 2);
    EXPECT_EQ(sock->state, Sock::READY);
    EXPECT_EQ(sock->getDrawQuad(), 1);
    expectNear(sock->t1, Vector{100 - h, 100});
    expectNear(sock->b2, Vector{100 + h, 100 + e});
    // The level's angle 0 makes a sock hang its opening sideways.
    sock->parseMover(element({{"angle", "0"}}));
    // The sock adds 90 to the level's angle. No update follows, so parseMover itself must refresh
    // the lines: t1 goes from (-h, 0) to (0, -h) off the centre.
    EXPECT_EQ(sock->rotation, 90);
    expectNear(sock->t1, Vector{100, 100 - h});
    expectNear(sock->t2, Vector{100, 100 + h});
    expectNear(sock->b1, Vector{100 - e, 100 - h});
    EXPECT_EQ(Sock::createAt(0, 0, 0)->getDrawQuad(), 0) << "group 0 looks different";
  }
}

TEST_F(SockTest, AMovingSockCarriesItsMouth) {
  launch("phone");
  Ref<Sock> sock = Sock::createAt(100, 100, 1);
  sock->parseMover(element({{"angle", "30"}, {"path", "50,0"}, {"moveSpeed", "50"}}));
  EXPECT_EQ(sock->mover->angle, 120);
  sock->update(0.5f);
  EXPECT_EQ(sock->rotation, 120);
  EXPECT_EQ(sock->x, 125);
  // Half a second at speed 50 is 25 units. The mouth's end (-15, 0) turned by 120 degrees is (7.5,
  // -12.99).
  expectNear(sock->t1, Vector{125 + 7.5f, 100 - 12.990381f});
}

TEST_F(SockTest, TheFlashHidesOnceItHasPlayed) {
  launch();
  Ref<Sock> sock = Sock::createAt(100, 100, 1);
  ASSERT_TRUE(sock->light);
  EXPECT_FALSE(sock->light->visible);
  sock->light->visible = true;
  sock->light->playTimeline(0);
  // A draw while the flash is still playing must leave it visible; the second draw, after its
  // timeline has run out, must find it hidden.
  sock->draw();
  EXPECT_TRUE(sock->light->visible);
  step(*sock, 10, 0.02f);  // 0.2 s: four frames of 0.05 s
  sock->draw();
  EXPECT_FALSE(sock->light->visible);
}

}  // namespace
