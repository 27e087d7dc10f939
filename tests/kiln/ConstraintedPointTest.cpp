/*
 * Tests single points and the constraints between them, with no system around them. Points are
 * placed at known spots, tied by constraints, and put through integratePointVerlet for motion or
 * satisfyPointConstraints for one pass of correction; the results are compared with values worked
 * out by hand. The global gravity is shared by all points, so the fixture zeroes it before and
 * after each test.
 */
#include "kiln/ConstraintedPoint.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tillerkit/base/Diagnostics.h"

namespace {

constexpr float DT = 0.016f;

class ConstraintedPointTest : public ::testing::Test {
protected:
  // With zero global gravity a point falls by its own 784, so a value left by another test would
  // change the expected motion.
  void SetUp() override { globalGravity = Vector{}; }
  void TearDown() override { globalGravity = Vector{}; }

  // A point of weight 1 at (x, y).
  static Ref<ConstraintedPoint> pointAt(float x, float y) {
    auto p = create<ConstraintedPoint>();
    p->pos = vect(x, y);
    return p;
  }
};

float distance(const ConstraintedPoint& p, const ConstraintedPoint& q) {
  return std::hypot(q.pos.x - p.pos.x, q.pos.y - p.pos.y);
}

TEST_F(ConstraintedPointTest, ANewPointStartsAtRestAndFallsWithTheGravityInForce) {
  struct Case {
    const char* what;
    Vector global;
    float weight;
    bool disableGravity;
    // Weight does not scale this: the point of 0.02 still falls at 784, and the one of 2 gets the
    // full wind of 30. A global gravity that is not zero replaces the point's own instead of
    // adding to it.
    Vector acceleration;
  } cases[] = {
      {"own gravity", {0, 0}, 1, false, {0, 784}},
      {"own gravity of a light point", {0, 0}, 0.02f, false, {0, 784}},
      {"level gravity", {0, 784}, 1, false, {0, 784}},
      {"reversed by the switch", {0, -784}, 1, false, {0, -784}},
      {"reversed, wind kept, heavy point", {30, -784}, 2, false, {30, -784}},
      {"gravity disabled", {0, 784}, 1, true, {0, 0}},
  };
  for (const Case& c : cases) {
    globalGravity = c.global;
    auto p = pointAt(100, 200);
    p->setWeight(c.weight);
    p->disableGravity = c.disableGravity;

    integratePointVerlet(*p, DT);
    // One step from rest moves a point by the whole a * DT * DT, not half of it: 784 * 0.000256 is
    // about 0.2007.
    const float ax = c.acceleration.x * DT * DT, ay = c.acceleration.y * DT * DT;
    // Floats near 200 lie about 1.5e-5 apart, so rounding alone can cost 7.6e-6 of this tolerance.
    EXPECT_NEAR(p->pos.x - 100, ax, 1e-5f) << c.what;
    EXPECT_NEAR(p->pos.y - 200, ay, 1e-5f) << c.what;

    // The second step keeps the first step's motion and accelerates again.
    integratePointVerlet(*p, DT);
    // The second step moves by 2a, the a carried over plus a new one, which makes 3a from the
    // start, about 0.602 for 784.
    EXPECT_NEAR(p->pos.x - 100, 3 * ax, 1e-4f) << c.what;
    EXPECT_NEAR(p->pos.y - 200, 3 * ay, 1e-4f) << c.what;
  }
}

TEST_F(ConstraintedPointTest, AnImpulseBecomesAVelocityOfTheNextStep) {
  auto p = pointAt(0, 0);
  p->disableGravity = true;
  integratePointVerlet(*p, DT);
  // The impulse shifts the position at once by 100 * 0.5 = 50. The next step takes that shift for
  // the point's motion and repeats it, ending at 100.
  p->applyImpulseDelta(vect(100, 0), 0.5f);
  EXPECT_EQ(p->pos, vect(50, 0));
  integratePointVerlet(*p, DT);
  EXPECT_EQ(p->pos, vect(100, 0));
}

TEST_F(ConstraintedPointTest, CoincidentPointsArePushedApartAlongTheDiagonal) {
  auto p = pointAt(5, 5), q = pointAt(5, 5);
  p->addConstraintWithRestLengthOfType(q, 10, CONSTRAINT_EXACT);
  // Points on the same spot give no direction to push along, so the diagonal stands in, with p
  // going to the lower side.
  satisfyPointConstraints(*p);

  EXPECT_LT(p->pos.x, 5);
  EXPECT_EQ(p->pos.x, p->pos.y);
  EXPECT_GT(q->pos.x, 5);
  EXPECT_EQ(q->pos.x, q->pos.y);
  EXPECT_FLOAT_EQ(p->pos.x + q->pos.x, 10) << "equal weights move by equal shares";
}

// Two equal points D apart on a line: one pass of a constraint that acts
// brings them exactly to the rest length 10; an idle one leaves them.
TEST_F(ConstraintedPointTest, EachConstraintTypeActsOnlyOnItsSide) {
  struct Case {
    int type;
    float start;
    float end;
  } cases[] = {
      {CONSTRAINT_EXACT, 4, 10},    {CONSTRAINT_EXACT, 16, 10},
      {CONSTRAINT_AT_MOST, 4, 4},   {CONSTRAINT_AT_MOST, 16, 10},
      {CONSTRAINT_AT_LEAST, 4, 10}, {CONSTRAINT_AT_LEAST, 16, 16},
      {7, 4, 10},  // an unknown type keeps the distance like type 0
  };
  // From 16 the error is 6 and each point moves 3, to 3 and 13. Only p holds the constraint, yet
  // the pass moves q too.
  for (const Case& c : cases) {
    auto p = pointAt(0, 0), q = pointAt(c.start, 0);
    p->addConstraintWithRestLengthOfType(q, 10, c.type);
    satisfyPointConstraints(*p);
    EXPECT_FLOAT_EQ(distance(*p, *q), c.end) << "type " << c.type << " from " << c.start;
  }
}

// A free point 30 from its neighbour with rest length 10: an unpinned
// neighbour takes half the correction, a pinned one none.
TEST_F(ConstraintedPointTest, APinHoldsAnywhereButAtMinusOneMinusOne) {
  struct Case {
    Vector pin;
    bool holds;
  } cases[] = {
      {{-1, 5}, true},
      {{5, -1}, true},
      {{0, 0}, true},
      {{-1, -1}, false},
  };
  for (const Case& c : cases) {
    auto q = pointAt(c.pin.x, c.pin.y);
    // Pinned elsewhere first, so that the (-1, -1) case shows a pin being released and not merely
    // a point that never had one.
    q->setPin(vect(40, 40));
    q->setPin(c.pin);
    auto p = pointAt(c.pin.x - 30, c.pin.y);
    p->addConstraintWithRestLengthOfType(q, 10, CONSTRAINT_EXACT);

    satisfyPointConstraints(*p);
    EXPECT_EQ(q->pos == c.pin, c.holds) << "pin " << c.pin.x << ", " << c.pin.y;
    // The error is 20 and each point's share is 10. Beside a pinned q, p still moves only its own
    // 10, which leaves 20 between them.
    EXPECT_FLOAT_EQ(distance(*p, *q), c.holds ? 20 : 10);
  }
}

TEST_F(ConstraintedPointTest, TheFirstConstraintToAPointIsFoundRetargetedOrRemoved) {
  auto p = create<ConstraintedPoint>(), a = create<ConstraintedPoint>(),
       b = create<ConstraintedPoint>(), c = create<ConstraintedPoint>();
  p->addConstraintWithRestLengthOfType(a, 10, CONSTRAINT_EXACT);
  p->addConstraintWithRestLengthOfType(b, 20, CONSTRAINT_EXACT);
  // A second constraint to the same point is kept beside the first, not merged with it.
  p->addConstraintWithRestLengthOfType(a, 30, CONSTRAINT_AT_MOST);
  EXPECT_EQ(p->restLengthFor(a), 10);
  // -1 means there is no constraint to that point.
  EXPECT_EQ(p->restLengthFor(c), -1);

  p->removeConstraint(a);
  EXPECT_EQ(p->restLengthFor(a), 30) << "only the first constraint to a goes";
  p->changeConstraintFromTo(b, c);
  EXPECT_FALSE(p->hasConstraintTo(b));
  EXPECT_EQ(p->restLengthFor(c), 20);
  p->changeConstraintFromToWithRestLength(c, a, 5);
  // Two constraints lead to a again, this one of 5 and the older one of 30; the retargeted one
  // comes first in the list, so it is the one found and changed next.
  EXPECT_EQ(p->restLengthFor(a), 5);
  p->changeRestLengthToFor(7, a);
  EXPECT_EQ(p->restLengthFor(a), 7);
  EXPECT_EQ(p->constraints.size(), 2u);

  AssertionCapture capture;
  p->addConstraintWithRestLengthOfType(nullptr, 1, CONSTRAINT_EXACT);
  EXPECT_EQ(capture.count(), 1);

  p->setPin(vect(3, 4));
  p->resetAll();
  EXPECT_TRUE(p->constraints.empty());
  EXPECT_TRUE(p->isPinned()) << "a reset keeps the pin";
}

}  // namespace
