/*
 * Drives Grab hooks through small simulated scenes and checks the state they leave behind. A scene
 * launches a device profile, places a hook, gives it a radius or a plain look and often a rope,
 * then advances it by hand through update, updateSpider or the wheel handlers. The profile comes
 * first because ring detail, wheel speed and coil size depend on it. Rope and hook share the
 * anchor point, so several tests move one and read the other. Expected values are worked out from
 * the geometry beside each case.
 */
#include "classes/level/objects/Grab.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "LevelObjectsFixture.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/visual/Timeline.h"

namespace {

class GrabTest : public LevelObjectsTest {
protected:
  static Ref<Grab> hookAt(float x, float y) {
    // The position is set before the caller reaches setRadius, because the ring's vertices are
    // stored in absolute coordinates around the hook. A hook moved afterwards would not match the
    // distances the ring test measures.
    Ref<Grab> hook = create<Grab>();
    hook->x = x;
    hook->y = y;
    return hook;
  }
  // A rope from the hook straight down to a free tail `length` below it.
  static Ref<Bungee> ropeFrom(Grab& hook, float length) {
    Ref<Bungee> rope =
        create<Bungee>(nullptr, hook.x, hook.y, nullptr, hook.x, hook.y + length, length);
    // Pins the anchor where it was created, so that the top of the rope stays at the hook when
    // physics runs.
    rope->bungeeAnchor->setPin(rope->bungeeAnchor->pos);
    return rope;
  }
  // Adds up the rest lengths between neighbouring parts, each held by the later part for the one
  // before it. Unlike the distance between the ends, this sum does not change when the rope
  // stretches or swings, so a difference in it is exactly what the wheel wound in or out. A rope
  // with fewer than two parts gives 0.
  static float restLength(const Bungee& rope) {
    float sum = 0;
    for (size_t i = 1; i < rope.parts.size(); ++i) {
      sum += rope.parts[i]->restLengthFor(rope.parts[i - 1]);
    }
    return sum;
  }
};

TEST_F(GrabTest, TheRingHasMax16RVerticesHalvedOnRetinaAndMadeEven) {
  // The count is the radius with a floor of 16, halved on retina, then cut to a whole number and
  // rounded up to even. Radius 101 gives 102 on phone, but on retina 101 / 2 is cut to 50, which
  // is already even; rounding up first would have given 51. Radius 16.9 is cut to 16.
  struct Case {
    const char* profile;
    float radius;
    int vertices;
  } cases[] = {{"phone", 100, 100},  {"phone", 10, 16},   {"phone", 101, 102},
               {"phone", 16.9f, 16}, {"retina", 100, 50}, {"retina", 10, 8},
               {"retina", 101, 50},  {"tablet", 33, 34},  {"retina-tablet", 400, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.profile << " radius " << c.radius);
    launch(c.profile);
    Ref<Grab> hook = hookAt(200, 300);
    hook->setRadius(c.radius);
    EXPECT_EQ(hook->vertexCount, c.vertices);
    // Two floats a vertex, x then y. This is an ASSERT because the loop below indexes by the
    // expected count and would read past the end of a shorter vector.
    ASSERT_EQ(hook->vertices.size(), static_cast<size_t>(2 * c.vertices));
    for (int i = 0; i < c.vertices; ++i) {
      EXPECT_NEAR(std::hypot(hook->vertices[2 * i] - 200, hook->vertices[2 * i + 1] - 300),
                  c.radius, 0.01);
    }
    EXPECT_EQ(hook->radiusAlpha, Grab::RING_ALPHA);
    EXPECT_EQ(hook->back->texture, textureForResource(Grab::RADIUS_RESOURCE));
  }
}

// A broken level's radius: the ring stays within a few thousand vertices,
// and what is not a positive number makes a plain hook.
TEST_F(GrabTest, AnOutlandishRadiusIsCappedOrRefused) {
  launch();
  // A huge radius is kept as it is and only its vertex count is capped, while infinity, NaN, zero
  // and negatives all become -1 with no vertices. NaN needs its own case because it fails every
  // ordered comparison.
  const struct {
    float radius;
    float kept;
    int vertices;
  } cases[] = {{1e9f, 1e9f, 2048},
               {std::numeric_limits<float>::infinity(), -1, 0},
               {std::numeric_limits<float>::quiet_NaN(), -1, 0},
               {0, -1, 0},
               {-5, -1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.radius);
    Ref<Grab> hook = hookAt(200, 300);
    hook->setRadius(c.radius);
    EXPECT_EQ(hook->radius, c.kept);
    EXPECT_EQ(hook->vertexCount, c.vertices);
    EXPECT_EQ(hook->vertices.size(), static_cast<size_t>(2 * c.vertices));
  }
}

TEST_F(GrabTest, AHookGetsOneLookOnceAndARopeUsesUpItsRadius) {
  launch();
  Ref<Grab> hook = hookAt(10, 10);
  hook->setRadius(-1);
  ASSERT_TRUE(hook->back && hook->front);
  EXPECT_EQ(hook->back->texture, hook->front->texture);
  // Either of two plain looks may be picked, so the test accepts both, but the line above requires
  // back and front to come from the same one.
  EXPECT_TRUE(hook->back->texture == textureForResource(Grab::PLAIN_RESOURCE_1) ||
              hook->back->texture == textureForResource(Grab::PLAIN_RESOURCE_2));
  EXPECT_EQ(hook->vertexCount, 0);
  // Created just before the second setRadius so that it counts only that call's report. The
  // refused call must also leave the radius at -1.
  AssertionCapture reports;
  hook->setRadius(50);
  EXPECT_EQ(reports.count(), 1);
  EXPECT_EQ(hook->radius, -1);

  Ref<Grab> auto_ = hookAt(10, 10);
  auto_->setRadius(80);
  // Attaching the rope is what resets the radius from 80 to -1, which keeps the hook from catching
  // a second time.
  auto_->setZovi(ropeFrom(*auto_, 80));
  EXPECT_EQ(auto_->radius, -1) << "a radius gives one rope only";
}

TEST_F(GrabTest, AHiddenRingFadesOutInAboutAQuarterSecond) {
  launch();
  Ref<Grab> hook = hookAt(0, 0);
  hook->setRadius(60);
  hook->hideRadius = true;
  // After 16 steps the ring still has 0.4 - 16 × 0.016 × 1.5 = 0.016 of its alpha, so it is barely
  // visible and the radius must still be in place.
  step(*hook, 16);
  EXPECT_TRUE(hook->hideRadius);
  EXPECT_EQ(hook->radius, 60);
  step(*hook, 1);  // 0.4 - 17 × 0.016 × 1.5 < 0
  EXPECT_FALSE(hook->hideRadius);
  EXPECT_EQ(hook->radius, -1);
}

TEST_F(GrabTest, TurningTheWheelClockwiseWindsOutAndBackWindsIn) {
  // The rope changes by the turn in degrees, held between 1 and 2 units on phone, while the wheel
  // image shows the full turn. With y pointing down, clockwise is positive. In the case across the
  // left the finger's angle goes from about 178.85 to -178.85 degrees; the raw difference of
  // -357.7 must be wrapped to +2.29, or a small turn outwards would wind the rope in.
  struct Case {
    const char* profile;
    Vector from;    // the finger's last point about the hook at (100, 100)
    Vector to;      // its new point
    float change;   // of the rope's rest length
    float degrees;  // the wheel's turn
  } cases[] = {
      {"phone", {150, 100}, {100, 150}, 2, 90},         // a big jump changes the rope by 2 only
      {"phone", {150, 100}, {150, 100.5f}, 1, 0.573f},  // a tiny turn still changes it by 1
      {"phone", {150, 100}, {150, 99.5f}, -1, -0.573f},
      {"phone", {150, 100}, {150, 100}, -1, 0},  // no turn at all counts as winding in
      {"phone", {150, 100}, {100, 50}, -2, -90},
      {"phone", {50, 101}, {50, 99}, 2, 2.292f},  // across the left: a small clockwise turn
      {"retina", {150, 100}, {100, 150}, 4, 90},  // 4 on retina
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.profile << " to " << c.to.x << ", " << c.to.y);
    launch(c.profile);
    Ref<Grab> hook = hookAt(100, 100);
    hook->wheel = true;
    hook->setZovi(ropeFrom(*hook, 100));
    hook->setRadius(-1);
    const float before = restLength(*hook->zovi);
    // The touch stores the point that the rotation is measured from, so it has to come before
    // handleWheelRotate, which then moves that point on to the new position.
    hook->handleWheelTouch(c.from);
    hook->handleWheelRotate(c.to);
    EXPECT_NEAR(restLength(*hook->zovi) - before, c.change, 1e-4);
    EXPECT_NEAR(hook->wheelImage2->rotation, c.degrees, 0.01);
    EXPECT_EQ(hook->wheelHighlight->rotation, hook->wheelImage2->rotation);
    EXPECT_EQ(hook->lastWheelTouch, c.to);
    EXPECT_TRUE(soundPlaying(Grab::WHEEL_SOUND));
  }
}

TEST_F(GrabTest, TheWheelStopsAtThreePartsAndAtTheLongestRope) {
  launch("phone");
  Ref<Grab> hook = hookAt(100, 100);
  hook->wheel = true;
  hook->setZovi(ropeFrom(*hook, 0));  // anchor and tail only
  hook->setRadius(-1);
  hook->zovi->roll(30);  // three parts
  ASSERT_EQ(hook->zovi->parts.size(), 3u);
  const float shortest = restLength(*hook->zovi);
  // Winding in at the minimum must be ignored quietly: the length stays the same and no assertion
  // is reported.
  AssertionCapture reports;
  hook->handleWheelTouch(Vector{150, 100});
  hook->handleWheelRotate(Vector{100, 50});
  EXPECT_EQ(restLength(*hook->zovi), shortest);
  EXPECT_EQ(reports.count(), 0);

  Ref<Grab> full = hookAt(100, 0);
  full->wheel = true;
  full->setZovi(ropeFrom(*full, 600));
  full->setRadius(-1);
  // Guards the premise: unless the rope is already at least 500 long, an unchanged length would
  // say nothing about the upper limit.
  ASSERT_GE(full->zovi->getLength(), 500);
  const float longest = restLength(*full->zovi);
  full->handleWheelTouch(Vector{150, 0});
  full->handleWheelRotate(Vector{100, 50});
  EXPECT_EQ(restLength(*full->zovi), longest);
}

// A candy at rest between two taut ropes; the left one's wheel winds out a
// unit a step. A new part put on the one before it was pushed out sideways
// by the relaxation and the candy jerked at each new part.
TEST_F(GrabTest, WindingOutATautRopeMovesTheCandySmoothly) {
  for (const char* profile : {"phone", "retina"}) {
    SCOPED_TRACE(profile);
    launch(profile);
    auto candy = create<ConstraintedPoint>();
    Ref<Grab> left = hookAt(0, 0), right = hookAt(200, 0);
    left->wheel = true;
    for (Grab* hook : {left.get(), right.get()}) {
      // Both ropes end in the same candy. It starts about 141 from each hook on ropes 110 long, so
      // both begin stretched and pull against each other.
      Ref<Bungee> rope = create<Bungee>(nullptr, hook->x, hook->y, candy, 100, 100, 110);
      rope->bungeeAnchor->setPin(rope->bungeeAnchor->pos);
      hook->setZovi(rope);
      hook->setRadius(-1);
    }
    // Both ropes act on the candy before it is integrated, and the result is how far it moved in
    // this one step. Comparing two such results shows a jerk, which a position alone would hide
    // among the steady motion.
    const auto physicsStep = [&] {
      left->zovi->update(STEP);
      right->zovi->update(STEP);
      integratePointVerlet(*candy, STEP);
      return vectSub(candy->pos, candy->prevPos);
    };
    // Lets the candy settle first, so that the later changes in its motion come from the wheel and
    // not from the initial stretch.
    for (int i = 0; i < 1500; ++i) physicsStep();
    Vector velocity = physicsStep();
    left->handleWheelTouch(Vector{50, 0});
    int newParts = 0;
    for (int degrees = 1; degrees <= 120; ++degrees) {
      const size_t parts = left->zovi->parts.size();
      const double a = degrees * std::numbers::pi / 180;
      // The finger circles the hook at radius 50, one degree further each step, starting from the
      // point given to handleWheelTouch.
      left->handleWheelRotate(
          Vector{50 * static_cast<float>(std::cos(a)), 50 * static_cast<float>(std::sin(a))});
      const Vector next = physicsStep();
      if (left->zovi->parts.size() > parts) {
        ++newParts;
        EXPECT_LT(std::hypot(next.x - velocity.x, next.y - velocity.y), 0.15f)
            << "a new part at " << degrees << " degrees";
      }
      velocity = next;
    }
    // The jerk is checked only in steps that add a part, so without this the test could pass
    // having checked nothing.
    EXPECT_GE(newParts, 2);
  }
}

TEST_F(GrabTest, TheCoilShrinksAsTheRopeGrows) {
  for (const char* profile : {"phone", "retina"}) {
    launch(profile);
    Ref<Grab> hook = hookAt(100, 100);
    hook->wheel = true;
    hook->setZovi(ropeFrom(*hook, 200));
    hook->setRadius(-1);
    // A step of zero time refreshes the coil's scale without moving the rope. For a getLength of
    // 200 the scale is 1 - 140 / 700 = 0.8 on phone and 0.9 on retina.
    hook->update(0);
    const float rope = static_cast<float>(hook->zovi->getLength()) * 0.7f;
    EXPECT_FLOAT_EQ(hook->wheelImage2->scaleX, 1 - rope / (IS_RETINA ? 1400 : 700)) << profile;
    EXPECT_EQ(hook->wheelHighlight->scaleX, 1) << "the highlight keeps its size";
    hook->destroyZovi();
    hook->update(0);
    EXPECT_EQ(hook->wheelImage2->scaleX, 0) << "no rope, no coil";
  }
}

// A rope whose drawn curve runs down in steps of very different lengths.
class SpiderTest : public GrabTest {
protected:
  void SetUp() override {
    launch("phone");
    hook = hookAt(50, 0);
    hook->setSpider(true);
    hook->setRadius(-1);
    hook->setZovi(ropeFrom(*hook, 300));
    // Five points as x, y pairs, with steps of 10, 90, 90 and 100 units. The spider counts a step
    // as at least 20, so the steps begin at 0, 20, 110 and 200 walked. The tests on this fixture
    // never update the rope, so these points stay as written.
    const float samples[] = {50, 0, 50, 10, 50, 100, 140, 100, 140, 200};
    std::copy(std::begin(samples), std::end(samples), hook->zovi->drawPts.begin());
    // Counts floats, not points: five points make 10.
    hook->zovi->drawPtsCount = 10;
  }
  Ref<Grab> hook;
};

TEST_F(SpiderTest, TheSpiderWakesUpThenWalksAtItsPaceAlongTheSamples) {
  EXPECT_TRUE(hook->shouldActivate);
  // The first call only starts the waking animation. From then on two clocks matter: the spider's
  // own update plays the timelines, and updateSpider moves it along the rope.
  hook->updateSpider(0);
  EXPECT_TRUE(hook->spiderActive);
  EXPECT_TRUE(soundPlaying(Grab::SPIDER_SOUND));
  EXPECT_EQ(hook->spider->getCurrentTimelineIndex(), Grab::SPIDER_WAKE);
  // Waking takes 0.65 s and the walk begins 0.05 s after it.
  for (int i = 0; i < 69; ++i) {
    hook->spider->update(0.01f);
    hook->updateSpider(0.01f);
  }
  EXPECT_EQ(hook->spiderPos, 0);
  for (int i = 0; i < 2; ++i) {
    hook->spider->update(0.01f);
    hook->updateSpider(0.01f);
  }
  EXPECT_EQ(hook->spider->getCurrentTimelineIndex(), Grab::SPIDER_WALK);
  EXPECT_GT(hook->spiderPos, 0);

  // Walked 120 is 10 into the third step, which begins at 110, so the spider is 10 right of (50,
  // 100), or (10, 100) from the hook. Walked 5 is a quarter of the first step's counted 20, hence
  // 2.5 of its real 10 units. On arrival spiderPos becomes -1, but the spider is still placed at
  // the point it reached.
  struct Case {
    float walked;
    Vector at;  // relative to the hook
    float rotation;
    bool arrived;
  } cases[] = {
      {5, {0, 2.5f}, 360, false},                               // the 10-unit step counts as 20
      {20, {0, 10}, 360, false},    {65, {0, 55}, 360, false},  // 20 + 45 of the 90-unit step
      {120, {10, 100}, 270, false},                             // heading right
      {200, {90, 100}, 360, true},                              // in the last step: arrived
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "walked " << c.walked);
    hook->spiderPos = c.walked;
    hook->updateSpider(0);
    EXPECT_NEAR(hook->spider->x, c.at.x, 1e-4);
    EXPECT_NEAR(hook->spider->y, c.at.y, 1e-4);
    EXPECT_NEAR(hook->spider->rotation, c.rotation, 1e-4);
    EXPECT_EQ(hook->spiderPos == -1, c.arrived);
  }
}

TEST_F(SpiderTest, AWalkingSpiderGoes45UnitsASecond) {
  hook->updateSpider(0);
  // Only the timeline is advanced here, so the spider is already in its walk with spiderPos still
  // 0, and the single half-second call below gives exactly 45 × 0.5.
  for (int i = 0; i < 75; ++i) {
    hook->spider->update(0.01f);
  }
  ASSERT_EQ(hook->spider->getCurrentTimelineIndex(), Grab::SPIDER_WALK);
  hook->updateSpider(0.5f);
  EXPECT_FLOAT_EQ(hook->spiderPos, 22.5f);
}

// The rope stepped by its own physics: the spider ends up at the candy.
TEST_F(GrabTest, ASpiderOnASteppedRopeReachesItsEnd) {
  launch("retina");
  Ref<Grab> hook = hookAt(320, 100);
  hook->setSpider(true);
  hook->setRadius(-1);
  Ref<ConstraintedPoint> candy = create<ConstraintedPoint>();
  candy->pos = Vector{320, 400};
  Ref<Bungee> rope = create<Bungee>(nullptr, 320, 100, candy, 320, 400, 300);
  rope->bungeeAnchor->setPin(rope->bungeeAnchor->pos);
  hook->setZovi(rope);
  float lastY = -1;
  int steps = 0;
  // The limit of 2000 steps ends the loop if the spider never arrives, and the check on spiderPos
  // below then fails.
  for (; steps < 2000 && hook->spiderPos != -1; ++steps) {
    hook->update(STEP);
    rope->update(STEP);
    hook->updateSpider(STEP);
    const float y = hook->y + hook->spider->y;
    // The rope moves while the spider walks on it, so a step back of up to half a unit is allowed.
    EXPECT_GE(y, lastY - 0.5f) << "step " << steps;
    lastY = y;
  }
  EXPECT_EQ(hook->spiderPos, -1);
  EXPECT_GT(lastY, 300) << "near the candy's end of the rope";
  EXPECT_GT(steps, 44) << "not before it woke up";
}

TEST_F(GrabTest, ASliderTrackSpansItsLengthFromTheOffset) {
  struct Case {
    const char* profile;
    bool vertical;
  } cases[] = {{"phone", false}, {"retina", true}, {"retina-tablet", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    launch(c.profile);
    const float s = static_cast<float>(deviceScale());
    Ref<Grab> hook = hookAt(100, 200);
    hook->setRadius(-1);
    hook->setMoveLengthVerticalOffset(150 * s, c.vertical, 40 * s);
    const float start = c.vertical ? 200.0f : 100.0f;
    // The track begins the offset before the hook and ends a full length later: -40 + 150 = 110
    // past it, all times the device scale. A vertical track measures from y, a horizontal one from
    // x.
    EXPECT_EQ(hook->minMoveValue, start - 40 * s);
    EXPECT_EQ(hook->maxMoveValue, start + 110 * s);
    EXPECT_EQ(hook->moveBackground->width, 150 * s + 37 * s);
    EXPECT_EQ(hook->moveBackground->rotation, c.vertical ? 90 : 0);
    EXPECT_EQ(hook->moverDragging, -1);
    // The track does not move when the hook slides along it.
    const Vector track{hook->moveBackground->x, hook->moveBackground->y};
    hook->x += 30;
    hook->update(0);
    EXPECT_EQ((Vector{hook->moveBackground->x, hook->moveBackground->y}), track);
  }
}

TEST_F(GrabTest, ABeeTiltsTowardsWhereItFlies) {
  launch("phone");
  Ref<Grab> hook = hookAt(100, 100);
  hook->parseMover(element({{"path", "100,0"}, {"moveSpeed", "50"}}));
  hook->setBee();
  hook->setRadius(-1);
  ASSERT_TRUE(hook->bee);
  // Off the hook by its quad's offset, turning about the hook.
  const Vector offset = getQuadOffset(Grab::BEE_RESOURCE, 1);
  EXPECT_EQ(hook->bee->position(), offset);
  EXPECT_EQ(hook->bee->rotationCenterX, -offset.x);
  EXPECT_EQ(hook->bee->rotationCenterY, -offset.y);
  // One second brings the hook halfway along its 100-unit path at speed 50. The tilt would reach
  // 60 degrees in that time but stops at 10.
  step(*hook, 10, 0.1f);  // 60 degrees a second towards +10
  EXPECT_EQ(hook->bee->rotation, 10);
  EXPECT_EQ(hook->bee->scaleX, 10.0f / 13.0f);
  // Three seconds in total: the hook turned round at two, and the swing from 10 to -10 takes only
  // a third of a second.
  step(*hook, 20, 0.1f);  // now on the way back
  EXPECT_EQ(hook->bee->rotation, -10);
}

TEST_F(GrabTest, OnABeltTheHookCarriesItsRopeAnchor) {
  launch("retina-tablet");
  Ref<Grab> hook = hookAt(100, 100);
  hook->setRadius(-1);
  hook->candyNumber = 0;
  hook->setZovi(ropeFrom(*hook, 100));
  EXPECT_EQ(hook->collisionRadius(), 40);
  EXPECT_EQ(hook->minScale(), 0.5f);
  hook->willBind();
  EXPECT_TRUE(hook->isDrawnByTransporter());
  hook->setBindPoint(Vector{130, 90});
  hook->update(STEP);
  // Both the anchor's position and its pin have to follow the belt; a pin left behind would still
  // hold the rope to the old place.
  EXPECT_EQ(hook->zovi->bungeeAnchor->pos, (Vector{130, 90}));
  EXPECT_EQ(hook->zovi->bungeeAnchor->pin(), (Vector{130, 90}));
  // Wrapped to the band's other end, the rope and what it holds follow.
  const Vector tail = hook->zovi->tail->pos;
  hook->setBindPoint(Vector{330, 90});
  hook->didMoveToOtherSide();
  EXPECT_EQ(hook->zovi->tail->pos, (Vector{tail.x + 200, tail.y}));
  // A hook whose rope was cut by marrowBell leaves the pieces behind.
  hook->marrowBell();
  EXPECT_EQ(hook->candyNumber, -1);
  EXPECT_NE(hook->zovi->cut, -1);
  hook->setBindPoint(Vector{130, 90});
  hook->didMoveToOtherSide();
  // The hook jumped back by 200, yet the tail keeps its earlier place because the rope is cut.
  EXPECT_EQ(hook->zovi->tail->pos, (Vector{tail.x + 200, tail.y}));
}

TEST_F(GrabTest, AKickedHookIsDrawnOnItsSwingingAnchor) {
  launch();
  Ref<Grab> hook = hookAt(100, 100);
  hook->kickable = true;
  hook->setRadius(-1);
  hook->setZovi(ropeFrom(*hook, 100));
  // Moves the anchor away from the hook, so the checks can tell which of the two decides where the
  // hook is drawn. Being kickable is not enough; only once kicked is set do drawBack and draw copy
  // the anchor's position to the hook.
  hook->zovi->bungeeAnchor->pos = Vector{120, 130};
  hook->drawBack();
  EXPECT_EQ(hook->position(), (Vector{100, 100})) << "not kicked yet";
  hook->kicked = true;
  hook->drawBack();
  EXPECT_EQ(hook->position(), (Vector{120, 130}));
  hook->zovi->bungeeAnchor->pos = Vector{125, 140};
  hook->draw();
  EXPECT_EQ(hook->position(), (Vector{125, 140}));
}

}  // namespace
