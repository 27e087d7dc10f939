#include "classes/level/objects/Bungee.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/gl/GLRecorder.h"
#include "platform/gl/ScopedGL.h"
#include "support/BezierCurve.h"
#include "support/GLTestContext.h"
#include "support/ScopedDeviceFlags.h"
#include "support/ScopedGravity.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"

namespace {

constexpr float STEP = 0.016f;

// The rest length of every segment, from the anchor to the tail.
std::vector<float> restLengths(const Bungee& rope) {
  std::vector<float> rests;
  for (size_t i = 1; i < rope.parts.size(); ++i) {
    rests.push_back(rope.parts[i]->restLengthFor(rope.parts[i - 1]));
  }
  return rests;
}

// A rope hanging from a pinned anchor at (0, 0) towards (0, 300).
Ref<Bungee> ropeOfLength(float length) {
  auto rope = create<Bungee>(nullptr, 0, 0, nullptr, 0, 300, length);
  rope->bungeeAnchor->setPin(rope->bungeeAnchor->pos);
  return rope;
}

// Ropes made outside a level hang in no gravity, whatever a level built by
// an earlier test left.
class BungeeRope : public ::testing::Test {
  ScopedGravity gravity_;
};

TEST_F(BungeeRope, ALengthIsRolledOutBeyondTheFirstSegment) {
  struct Case {
    bool retina;
    float length;
    std::vector<float> rests;
  } cases[] = {
      {false, 0, {30}},
      {false, 45, {30, 30, 15}},
      // 10 left over plus the tail's 30 is more than a segment: one part more.
      {false, 100, {30, 30, 30, 30, 10}},
      {true, 0, {60}},
      {true, 100, {60, 60, 40}},
  };
  for (const Case& c : cases) {
    ScopedDeviceFlags flags(false, c.retina, false);
    auto rope = ropeOfLength(c.length);
    SCOPED_TRACE(testing::Message() << "length " << c.length << (c.retina ? " retina" : ""));
    EXPECT_EQ(restLengths(*rope), c.rests);
    EXPECT_EQ(rope->relaxationTimes, 30);
    EXPECT_EQ(rope->width, c.retina ? 4 : 2);
    EXPECT_EQ(rope->lineWidth, c.retina ? 6.0f : 3.0f);
    EXPECT_EQ(rope->cut, -1);
    // The rolled parts lie evenly on the line towards the tail.
    const float n = std::trunc(c.length / rope->segmentLength() + 2);
    for (size_t i = 0; i + 1 < rope->parts.size(); ++i) {
      EXPECT_FLOAT_EQ(rope->parts[i]->pos.y, 300 * static_cast<float>(i) / n) << "part " << i;
      EXPECT_FLOAT_EQ(rope->parts[i]->weight(), 0.02f) << "part " << i;
    }
    EXPECT_EQ(rope->tail->pos, vect(0, 300));
    EXPECT_EQ(rope->tail->weight(), 1.0f);
  }
}

TEST_F(BungeeRope, AGivenTailIsSharedAndLetGoWhenTheRopeGoes) {
  auto head = create<ConstraintedPoint>();
  auto candy = create<ConstraintedPoint>();
  candy->setWeight(3);
  auto otherRope = create<ConstraintedPoint>();
  candy->addConstraintWithRestLengthOfType(otherRope, 30, CONSTRAINT_EXACT);
  {
    auto rope = create<Bungee>(head, 0, 0, candy, 0, 100, 60);
    rope->bungeeAnchor->setPin(head->pos);
    rope->strengthen();
    EXPECT_EQ(rope->bungeeAnchor, head);
    EXPECT_EQ(rope->tail, candy);
    EXPECT_EQ(candy->constraints.size(), 3u) << "the other rope, this one, the strengthening";
  }
  ASSERT_EQ(candy->constraints.size(), 1u);
  EXPECT_EQ(candy->constraints[0].cp, otherRope.get());
  EXPECT_EQ(candy->weight(), 3.0f);
  EXPECT_EQ(head->retainCount(), 1) << "the rope let go of the head";
}

TEST_F(BungeeRope, RollingLengthensAtTheTail) {
  auto rope = ropeOfLength(100);
  struct Step {
    float amount;
    std::vector<float> rests;
  } steps[] = {
      {19, {30, 30, 30, 30, 29}},
      // 29 + 2 is more than a segment: a new part, and the tail keeps 1.
      {2, {30, 30, 30, 30, 30, 1}},
      {0, {30, 30, 30, 30, 30, 1}},
      {-5, {30, 30, 30, 30, 30, 1}},
      // Whole segments go in before the tail's.
      {60, {30, 30, 30, 30, 30, 30, 30, 1}},
      // 1 + 10.9 truncated.
      {10.9f, {30, 30, 30, 30, 30, 30, 30, 11}},
  };
  for (const Step& s : steps) {
    rope->roll(s.amount);
    EXPECT_EQ(restLengths(*rope), s.rests) << "after rolling " << s.amount;
  }
  // New parts divide the tail's segment: the straight rope stays straight,
  // every part strictly below the one before it.
  for (size_t i = 1; i < rope->parts.size(); ++i) {
    EXPECT_EQ(rope->parts[i]->pos.x, 0) << "part " << i;
    EXPECT_GT(rope->parts[i]->pos.y, rope->parts[i - 1]->pos.y) << "part " << i;
  }
}

TEST_F(BungeeRope, RollingBackShortensAtTheTailDownToFourParts) {
  auto rope = ropeOfLength(100);
  rope->roll(21);  // 30 30 30 30 30 1
  struct Step {
    float amount;
    float left;
    std::vector<float> rests;
  } steps[] = {
      // 1 - 2 leaves nothing: the part before the tail goes, the tail's
      // segment becomes -1 + 30 + 1.
      {2, 0, {30, 30, 30, 30, 30}},
      {5, 0, {30, 30, 30, 30, 25}},
      {30, 0, {30, 30, 30, 25}},
      {-3, -3, {30, 30, 30, 25}},
      {45, 0, {30, 30, 10}},
      // Four parts: no part may go any more, and what would remove one is unused.
      {30, 30, {30, 30, 10}},
      {12, 12, {30, 30, 10}},
      {9, 0, {30, 30, 1}},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(rope->rollBack(s.amount), s.left) << "rolling back " << s.amount;
    EXPECT_EQ(restLengths(*rope), s.rests) << "after rolling back " << s.amount;
  }

  auto shortRope = ropeOfLength(30);
  AssertionCapture capture;
  EXPECT_EQ(shortRope->rollBack(1), 1);
  EXPECT_EQ(capture.count(), 1) << "three parts are too few to wind in";
  EXPECT_EQ(restLengths(*shortRope), (std::vector<float>{30, 30}));
}

TEST_F(BungeeRope, StrengtheningHoldsEachPartWithinReachOfTheAnchor) {
  auto rope = ropeOfLength(90);  // five parts
  rope->strengthen();
  for (size_t i = 1; i < rope->parts.size(); ++i) {
    const Constraint& reach = rope->parts[i]->constraints.back();
    EXPECT_EQ(reach.cp, rope->bungeeAnchor.get());
    EXPECT_EQ(reach.type, CONSTRAINT_AT_MOST);
    EXPECT_EQ(reach.restLength, 33.0f * static_cast<float>(i));
    EXPECT_EQ(rope->parts[i]->weight(), rope->parts[i] == rope->tail ? 1.0f : 0.5f);
  }
  rope->rollBack(30);
  EXPECT_EQ(rope->tail->constraints.back().restLength, 3 * 33.0f)
      << "winding in brings the tail's reach to the new part count";
}

TEST_F(BungeeRope, ACutStaysWhiteForThreeStepsThenDividesAndFadesForTwoSeconds) {
  auto rope = ropeOfLength(100);
  const size_t whole = rope->parts.size();
  rope->setCut(2);
  EXPECT_EQ(rope->cutTime, 2.0f);
  for (int step = 1; step <= 3; ++step) {
    rope->update(STEP);
    EXPECT_TRUE(rope->forceWhite) << "step " << step;
    EXPECT_EQ(rope->parts.size(), whole) << "step " << step;
  }
  rope->update(STEP);
  EXPECT_FALSE(rope->forceWhite);
  EXPECT_EQ(rope->parts.size(), whole + 1);
  for (const Ref<ConstraintedPoint>& p : rope->parts) {
    EXPECT_EQ(p->weight(), p == rope->tail ? 1.0f : 1e-5f);
  }

  float time = 4 * STEP;
  while (rope->cutTime > 0 && time < 3) {
    rope->update(STEP);
    time += STEP;
  }
  EXPECT_NEAR(time, 2.0f, STEP * 1.01f);
  rope->update(STEP);
  EXPECT_EQ(rope->cutTime, 0.0f) << "and never below";
}

TEST_F(BungeeRope, DivisionGivesTheAnchorsPieceALooseEndMovingOnLikeThePartAfterTheCut) {
  auto rope = ropeOfLength(100);
  rope->update(STEP);
  rope->update(STEP);
  const Ref<ConstraintedPoint> part = rope->parts[2], next = rope->parts[3];
  rope->removePart(2);
  const Ref<ConstraintedPoint> looseEnd = rope->parts[3];
  EXPECT_EQ(rope->parts[4], next);
  EXPECT_TRUE(looseEnd->hasConstraintTo(part));
  EXPECT_EQ(looseEnd->restLengthFor(part), 30);
  EXPECT_FALSE(next->hasConstraintTo(part));
  EXPECT_FALSE(next->hasConstraintTo(looseEnd));
  EXPECT_EQ(looseEnd->pos, next->pos);
  EXPECT_EQ(looseEnd->prevPos, next->prevPos);

  // Dividing after the tail: the tail lets go of this rope only.
  auto otherRope = create<ConstraintedPoint>();
  rope->tail->addConstraintWithRestLengthOfType(otherRope, 30, CONSTRAINT_EXACT);
  rope->removePart(static_cast<int>(rope->parts.size()) - 1);
  ASSERT_EQ(rope->tail->constraints.size(), 1u);
  EXPECT_EQ(rope->tail->constraints[0].cp, otherRope.get());

  AssertionCapture capture;
  rope->removePart(-1);
  rope->removePart(static_cast<int>(rope->parts.size()));
  EXPECT_EQ(capture.count(), 2);
}

TEST_F(BungeeRope, RelaxedGradesTheStretchOfTheFirstSegmentAtEachStep) {
  struct Case {
    bool retina;
    float stretch;
    int relaxed;
  } cases[] = {
      {false, -5, 0},    {false, 0.29f, 0}, {false, 0.31f, 1}, {false, 0.99f, 1},
      {false, 1.01f, 2}, {false, 3.99f, 2}, {false, 4.01f, 3}, {false, 20, 3},
      {true, 0.29f, 0},  {true, 0.31f, 1},  {true, 4.01f, 3},
  };
  for (const Case& c : cases) {
    ScopedDeviceFlags flags(false, c.retina, false);
    auto rope = create<Bungee>(nullptr, 0, 0, nullptr, 0, 200, 30);
    const float first = rope->segmentLength() + c.stretch;
    rope->parts[0]->setPin(vect(0, 0));
    rope->parts[1]->setPin(vect(0, first));
    rope->update(STEP);
    EXPECT_EQ(rope->relaxed, c.relaxed) << "first segment " << first << (c.retina ? " retina" : "");
  }
}

TEST_F(BungeeRope, GetLengthTruncatesTheRunningSumAtEachPart) {
  auto rope = ropeOfLength(60);  // four parts
  for (size_t i = 0; i < rope->parts.size(); ++i) {
    rope->parts[i]->pos = vect(10.6f * static_cast<float>(i), 0);
  }
  EXPECT_EQ(rope->getLength(), 30) << "10, then 20, then 30, where the sum is 31.8";
}

TEST_F(BungeeRope, MovingTheAnchorShiftsTheRopeAndKeepsItsVelocities) {
  auto rope = ropeOfLength(60);
  rope->bungeeAnchor->setPin(vect(-1, -1));
  rope->update(STEP);
  std::vector<Vector> pos, prev;
  for (const Ref<ConstraintedPoint>& p : rope->parts) {
    pos.push_back(p->pos);
    prev.push_back(p->prevPos);
  }
  const Vector delta = vect(50, -20);
  rope->moveAnchor(vect(pos[0].x + delta.x, pos[0].y + delta.y));
  for (size_t i = 0; i < rope->parts.size(); ++i) {
    EXPECT_EQ(rope->parts[i]->pos, vect(pos[i].x + delta.x, pos[i].y + delta.y)) << "part " << i;
  }
  for (size_t i = 0; i + 1 < rope->parts.size(); ++i) {
    EXPECT_EQ(rope->parts[i]->prevPos, vect(prev[i].x + delta.x, prev[i].y + delta.y))
        << "part " << i;
  }
  // The rope does not step its tail; a never-stepped point keeps its marker.
  EXPECT_EQ(rope->tail->prevPos.x, ConstraintedPoint::PREV_POS_UNSET);
}

TEST_F(BungeeRope, EachStepSamplesTheCurveForTheSpider) {
  struct Case {
    float length;
    size_t parts;
    int drawPtsCount;
  } cases[] = {
      {0, 2, 0},       // too short to draw
      {30, 3, 12},     // 2 segments of 3 samples, counted in floats
      {960, 34, 198},  // 99 sample segments: the longest piece stored whole
      {1140, 40, 198},
  };
  for (const Case& c : cases) {
    auto rope = ropeOfLength(c.length);
    ASSERT_EQ(rope->parts.size(), c.parts);
    rope->update(STEP);
    EXPECT_EQ(rope->drawPtsCount, c.drawPtsCount) << c.parts << " parts";
    if (c.drawPtsCount > 0) {
      EXPECT_EQ(vect(rope->drawPts[0], rope->drawPts[1]), rope->bungeeAnchor->pos);
    }
  }
  auto rope = ropeOfLength(30);
  rope->update(STEP);
  EXPECT_EQ(vect(rope->drawPts[12], rope->drawPts[13]), rope->tail->pos)
      << "the last sample is the tail where the step left it";
}

// The drawn curve of a piece: 3 samples per segment.
std::vector<Vector> referenceSamples(const std::vector<Vector>& points) {
  return bezierCurve(points, (static_cast<int>(points.size()) - 1) * 3);
}

std::vector<Vector> positions(const Bungee& rope, size_t first, size_t end) {
  std::vector<Vector> points;
  for (size_t i = first; i < end; ++i) points.push_back(rope.parts[i]->pos);
  return points;
}

bool sameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Single precision's rounding on coordinates of the rope's size.
constexpr float kOnTheCurve = 0.01f;

bool near(Vector a, Vector b) {
  return std::abs(a.x - b.x) <= kOnTheCurve && std::abs(a.y - b.y) <= kOnTheCurve;
}

// The first step after which the rope's samples are off the curves of
// `pieces` (part index ranges), do not end on their end points, or differ in
// any bit from the points its spider walks; -1 when none does.
int firstStepOffReference(Bungee& rope, ConstraintedPoint& candy, int steps,
                          const std::vector<std::pair<size_t, size_t>>& pieces) {
  for (int step = 0; step < steps; ++step) {
    integratePointVerlet(candy, STEP);
    rope.update(STEP);
    const std::span<const Vector> sampled = rope.sampledCurve();
    size_t at = 0;
    for (auto [first, end] : pieces) {
      const std::vector<Vector> points = positions(rope, first, end);
      const std::vector<Vector> expected = referenceSamples(points);
      if (sampled.size() < at + expected.size()) return step;
      for (size_t i = 0; i < expected.size(); ++i) {
        if (!near(sampled[at + i], expected[i])) return step;
      }
      if (sampled[at] != points.front() || sampled[at + expected.size() - 1] != points.back()) {
        return step;
      }
      at += expected.size();
    }
    if (at != sampled.size()) return step;
    const size_t lastSize =
        referenceSamples(positions(rope, pieces.back().first, pieces.back().second)).size();
    const std::span<const Vector> last = sampled.last(lastSize);
    const size_t spider = std::min<size_t>(last.size(), Bungee::DRAW_PTS_CAPACITY / 2);
    for (size_t i = 0; i < spider; ++i) {
      if (!sameBits(rope.drawPts[2 * i], last[i].x) ||
          !sameBits(rope.drawPts[2 * i + 1], last[i].y)) {
        return step;
      }
    }
  }
  return -1;
}

// A candy dropped from beside the anchor on a slack rope of `partCount`
// parts, so that it falls and swings.
struct SwingingCandy {
  SwingingCandy(int partCount, bool retina) : flags(false, retina, false) {
    candy = create<ConstraintedPoint>();
    const float segment = retina ? 60.0f : 30.0f;
    const float length = segment * static_cast<float>(partCount - 2);
    rope = create<Bungee>(nullptr, 100, 100, candy, 100 + length * 0.5f, 100, length);
    rope->bungeeAnchor->setPin(rope->bungeeAnchor->pos);
  }
  ScopedDeviceFlags flags;
  Ref<ConstraintedPoint> candy;
  Ref<Bungee> rope;
};

TEST_F(BungeeRope, SwingingRopesSampleTheCurveOfTheirPoints) {
  struct Case {
    int parts;
    bool retina;
  } cases[] = {{3, false}, {4, true},   {17, false}, {34, false},
               {35, true}, {40, false}, {70, false}};
  for (const Case& c : cases) {
    SwingingCandy scene(c.parts, c.retina);
    ASSERT_EQ(scene.rope->parts.size(), static_cast<size_t>(c.parts));
    EXPECT_EQ(
        firstStepOffReference(*scene.rope, *scene.candy, 120, {{0, static_cast<size_t>(c.parts)}}),
        -1)
        << c.parts << " parts";
  }
}

TEST_F(BungeeRope, EachPieceOfACutRopeSamplesTheCurveOfItsPoints) {
  for (bool hideTail : {false, true}) {
    SwingingCandy scene(20, false);
    for (int step = 0; step < 30; ++step) {
      integratePointVerlet(*scene.candy, STEP);
      scene.rope->update(STEP);
    }
    scene.rope->setCut(6);
    scene.rope->removePart(6);  // the loose end goes in at 7
    scene.rope->hideTailParts = hideTail;
    std::vector<std::pair<size_t, size_t>> pieces{{0, 8}};
    if (!hideTail) pieces.push_back({8, scene.rope->parts.size()});
    EXPECT_EQ(firstStepOffReference(*scene.rope, *scene.candy, 60, pieces), -1)
        << (hideTail ? "the anchor's piece alone" : "both pieces");
  }
}

// --- Drawing ------------------------------------------------------------------------

// A rope laid straight along y = 16 from x = 5, every segment at its rest
// length of 30 and nothing falling, so that a step leaves it where it is. Its
// control points are evenly spaced, so the samples are too (every 10 units).
Ref<Bungee> straightRope(int partCount) {
  const float length = 30.0f * static_cast<float>(partCount - 2);
  auto rope = create<Bungee>(nullptr, 5, 16, nullptr, 35 + length, 16, length);
  for (size_t i = 0; i < rope->parts.size(); ++i) {
    rope->parts[i]->pos = vect(5 + 30 * static_cast<float>(i), 16);
    rope->parts[i]->disableGravity = true;
  }
  rope->bungeeAnchor->setPin(rope->bungeeAnchor->pos);
  rope->tail->setPin(rope->tail->pos);
  rope->update(STEP);
  return rope;
}

// Draws the rope as its anchor does: texturing off, alpha blending.
RgbaImage drawn(GLTestContext& context, Bungee& rope) {
  context.clear(0, 0, 0, 1);
  gl().disable(GL_TEXTURE_2D);
  rope.draw();
  gl().enable(GL_TEXTURE_2D);
  gl().color4f(1, 1, 1, 1);
  return context.pixels();
}

bool painted(Rgba p) { return p.r > 8; }

int byte(float channel) { return static_cast<int>(std::lround(channel * 255)); }

TEST_F(BungeeRope, AWholeRopeDrawsSoftEdgedStripesBrighteningTowardsTheTail) {
  GLTestContext context(130, 32);
  ASSERT_TRUE(context.ready()) << context.error();
  auto rope = straightRope(5);  // x 5 to 125: 12 sample segments, stripes of 2
  RgbaImage image = drawn(context, *rope);

  // A core of 2 rows with a one-row soft fringe on each side.
  EXPECT_EQ(boundingBox(image, painted), (PixelBox{5, 14, 124, 17}));
  // Each stripe keeps the colour it starts with: A at even stripes, the
  // darker B at odd ones, both brightening by 2 / 11 of their range per stripe.
  for (int stripe = 0; stripe < 6; ++stripe) {
    const float along = 2.0f * static_cast<float>(stripe) / 11;
    const bool a = stripe % 2 == 0;
    const float red = a ? 0.304f + (0.6755555f - 0.304f) * along : 0.19f + 0.285f * along;
    const float green = a ? 0.198f + (0.44f - 0.198f) * along : 0.122f + 0.183f * along;
    const Rgba core = pixelAt(image, 15 + 20 * stripe, 15);
    EXPECT_NEAR(core.r, byte(red), 2) << "stripe " << stripe;
    EXPECT_NEAR(core.g, byte(green), 2) << "stripe " << stripe;
    const Rgba fringe = pixelAt(image, 15 + 20 * stripe, 14);
    EXPECT_NEAR(fringe.r, core.r / 2, 2) << "half way out of the fringe, stripe " << stripe;
  }
}

TEST_F(BungeeRope, AStretchedFirstSegmentReddensTheAnchorEnd) {
  GLTestContext context(150, 32);
  ASSERT_TRUE(context.ready()) << context.error();
  struct Case {
    float firstSegment;
    bool dontDrawRedStretch;
    float red;
  } cases[] = {
      {30, false, 0.304f},     {37, false, 0.304f},  // not beyond 7 more than a segment
      {45, false, 0.304f * 3},                       // 2 * 45 / 30 times the start red
      {60, false, 1},                                // at most 1
      {45, true, 0.304f},
  };
  for (const Case& c : cases) {
    auto rope = straightRope(5);
    rope->dontDrawRedStretch = c.dontDrawRedStretch;
    for (size_t i = 1; i < rope->parts.size(); ++i) {
      rope->parts[i]->setPin(vect(rope->parts[i]->pos.x + c.firstSegment - 30, 16));
    }
    rope->bungeeAnchor->setPin(rope->bungeeAnchor->pos);
    rope->update(STEP);
    RgbaImage image = drawn(context, *rope);
    EXPECT_NEAR(pixelAt(image, 7, 15).r, byte(c.red), 2) << "first segment " << c.firstSegment;
    EXPECT_NEAR(pixelAt(image, 7, 15).g, byte(0.198f), 2) << "first segment " << c.firstSegment;
  }
}

TEST_F(BungeeRope, ACutRopeFlashesWhiteThenFadesAndCanHideTheCandysPiece) {
  GLTestContext context(130, 32);
  ASSERT_TRUE(context.ready()) << context.error();
  auto rope = straightRope(5);
  rope->setCut(1);
  rope->update(STEP);
  EXPECT_TRUE(near(pixelAt(drawn(context, *rope), 20, 15), Rgba{255, 255, 255, 255}));

  for (int step = 0; step < 3; ++step) {
    rope->update(STEP);
  }
  ASSERT_FALSE(rope->forceWhite) << "divided";
  // The anchor's piece ends in its loose end at x = 65, where the candy's starts.
  rope->cutTime = 1.95f;
  RgbaImage opaque = drawn(context, *rope);
  EXPECT_EQ(boundingBox(opaque, painted).right, 124);
  EXPECT_NEAR(pixelAt(opaque, 15, 15).r, byte(0.304f), 2);
  rope->cutTime = 0.975f;
  RgbaImage half = drawn(context, *rope);
  EXPECT_NEAR(pixelAt(half, 15, 15).r, byte(0.304f) / 2, 2) << "half way through the fade";
  EXPECT_NEAR(pixelAt(half, 110, 15).r, pixelAt(opaque, 110, 15).r / 2, 2)
      << "the candy's piece fades too";

  rope->hideTailParts = true;
  RgbaImage hidden = drawn(context, *rope);
  EXPECT_EQ(boundingBox(hidden, painted).right, 64) << "only the anchor's piece";
}

TEST_F(BungeeRope, DrawingLeavesTheColourArrayOff) {
  GLRecorder recorder;
  ScopedGL scoped(recorder);
  auto rope = straightRope(5);
  rope->setCut(1);
  rope->removePart(1);
  rope->update(STEP);
  rope->draw();
  EXPECT_GT(recorder.drawCalls(), 0);
  EXPECT_EQ(recorder.isEnabled(GL_COLOR_ARRAY), GL_FALSE);
}

}  // namespace
