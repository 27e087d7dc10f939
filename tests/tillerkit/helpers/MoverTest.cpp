/*
 * Checks the mover, which walks a closed loop of points at a set speed and turns at a separate
 * rate. A path comes from text, as a circle or a list of offsets, or from points added singly;
 * start or jumpToPoint then places the mover, and update advances it. Time left over on reaching a
 * point is held in overrun for the next update. Bad input is reported and dropped, leaving the
 * rest of the path usable.
 */
#include "tillerkit/helpers/Mover.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/MathHelpers.h"

namespace {

Ref<Mover> moverOnPath(const std::string& text, Vector start, int speed, int capacity = 100) {
  auto mover = create<Mover>(capacity, speed, 0);
  mover->setPathFromStringAndStart(text, start);
  mover->start();
  return mover;
}

TEST(Mover, CirclePathsGoAroundTheStart) {
  struct Case {
    const char* text;
    float radius;
    int points;
    float firstStepY;  // sign of the second point's y offset: down is clockwise on screen
  } cases[] = {
      {"RC100", 100, 50, +1}, {"RA100", 100, 50, -1}, {"RC4", 4, 2, 0},
      {"RC3", 3, 1, 0},       {"RC1", 1, 0, 0},       {"R", 0, 0, 0},
  };
  const Vector start{200, 300};
  for (const Case& c : cases) {
    AssertionCapture capture;
    auto mover = create<Mover>(51, 10, 0);
    mover->setPathFromStringAndStart(c.text, start);
    // The number of points is half the radius in whole numbers: 100 gives 50, 3 gives 1, and 1
    // gives none.
    ASSERT_EQ(mover->pathLen, c.points) << c.text;
    EXPECT_EQ(capture.count(), 0) << c.text;
    // An empty path has no first point to compare.
    if (c.points == 0) continue;
    const float radius = c.radius;
    EXPECT_EQ(mover->path[0], (Vector{start.x + radius, start.y})) << c.text;
    for (int i = 0; i < c.points; ++i) {
      EXPECT_NEAR(vectDistance(mover->path[i], start), radius, 1e-3) << c.text << " point " << i;
    }
    // Two points lie opposite each other and a single point has no successor, so neither shows a
    // direction.
    if (c.firstStepY != 0) {
      EXPECT_GT((mover->path[1].y - start.y) * c.firstStepY, 0) << c.text;
    }
  }
}

TEST(Mover, OffsetPathsStartAtTheStart) {
  struct Case {
    const char* text;
    std::vector<Vector> points;
    int reports;
  } cases[] = {
      {"0,0,100,0", {{10, 10}, {10, 10}, {110, 10}}, 0},
      {"5,-6,", {{10, 10}, {15, 4}}, 0},
      {"0.5,1e1", {{10, 10}, {10.5f, 20}}, 0},
      {"5,6,7", {{10, 10}, {15, 16}}, 1},  // the unpaired number is dropped
      {"", {{10, 10}}, 0},
  };
  for (const Case& c : cases) {
    AssertionCapture capture;
    auto mover = create<Mover>(10, 10, 0);
    mover->setPathFromStringAndStart(c.text, Vector{10, 10});
    // The storage can be longer than the path; only the first pathLen entries belong to it.
    std::vector<Vector> points(mover->path.begin(), mover->path.begin() + mover->pathLen);
    EXPECT_EQ(points, c.points) << c.text;
    EXPECT_EQ(capture.count(), c.reports) << c.text;
  }
}

TEST(Mover, PointsBeyondTheCapacityAreReportedOnceAndDropped) {
  AssertionCapture capture;
  auto mover = create<Mover>(3, 10, 0);
  // The start takes the first of three places, so (1, 1) and (2, 2) fit and two points are dropped
  // with a single report. A separate addPathPoint on the full path reports again.
  mover->setPathFromStringAndStart("1,1,2,2,3,3,4,4", Vector{});
  EXPECT_EQ(mover->pathLen, 3);
  EXPECT_EQ(capture.count(), 1);
  mover->addPathPoint(Vector{9, 9});
  EXPECT_EQ(mover->pathLen, 3);
  EXPECT_EQ(capture.count(), 2);
}

TEST(Mover, WalksTheLoopOnePointPerUpdate) {
  auto mover = moverOnPath("0,0,100,0", Vector{10, 10}, 100);
  mover->update(0.25f);
  EXPECT_EQ(mover->pos, (Vector{10, 10})) << "the second point equals the start";
  EXPECT_EQ(mover->targetPoint, 2);
  for (int i = 0; i < 4; ++i) mover->update(0.25f);
  EXPECT_EQ(mover->pos, (Vector{110, 10})) << "after 1 s";
  // This update only picks the next point: the target wraps from 2 to 0 and the offset turns back
  // towards the start, while the position stays.
  mover->update(0.25f);
  EXPECT_EQ(mover->targetPoint, 0) << "the path is a closed loop";
  EXPECT_EQ(mover->offset, (Vector{-100, 0}));
  EXPECT_EQ(mover->pos, (Vector{110, 10}));
}

TEST(Mover, OvershootIsSpentOnTheNextSegment) {
  auto mover = create<Mover>(3, 100, 0);
  for (Vector p : {Vector{0, 0}, Vector{10, 0}, Vector{10, 100}}) mover->addPathPoint(p);
  mover->start();
  // The first 10 units take 0.1 s of the 0.15 s. The rest is saved instead of moved, so the mover
  // is seen exactly on the corner before it turns.
  mover->update(0.15f);
  EXPECT_EQ(mover->pos, (Vector{10, 0})) << "stops exactly on the point";
  EXPECT_NEAR(mover->overrun, 0.05f, 1e-6f);
  EXPECT_EQ(mover->targetPoint, 2);
  mover->update(0.1f);
  EXPECT_EQ(mover->pos.x, 10);
  EXPECT_NEAR(mover->pos.y, 15, 1e-4) << "0.05 s + 0.1 s at 100";
  EXPECT_EQ(mover->overrun, 0);
}

TEST(Mover, NextPointWrapsInEitherDirection) {
  struct Case {
    bool reverse;
    int jumpTo, next;
  } cases[] = {{false, 2, 0}, {false, 0, 1}, {true, 0, 2}, {true, 2, 1}};
  for (const Case& c : cases) {
    auto mover = create<Mover>(3, 100, 0);
    for (Vector p : {Vector{0, 0}, Vector{10, 0}, Vector{10, 10}}) mover->addPathPoint(p);
    // Set before the jump, so the next point is already chosen in the right direction: reversed,
    // point 0 is followed by 2.
    mover->setMoveReverse(c.reverse);
    mover->jumpToPoint(c.jumpTo);
    mover->update(0.01f);
    EXPECT_EQ(mover->targetPoint, c.next) << "reverse " << c.reverse << " from " << c.jumpTo;
  }
}

TEST(Mover, SpeedZeroStaysWhereItIs) {
  auto mover = moverOnPath("100,0,0,100", Vector{5, 5}, 0);
  mover->setRotateSpeed(90);
  // 120 frames make 2 s, which at 90 degrees a second is 180. Turning does not depend on the move
  // speed.
  for (int i = 0; i < 120; ++i) mover->update(1.0f / 60);
  EXPECT_EQ(mover->pos, (Vector{5, 5}));
  EXPECT_EQ(mover->overrun, 0);
  EXPECT_FALSE(std::isnan(mover->offset.x) || std::isnan(mover->offset.y));
  EXPECT_NEAR(mover->angle, 180, 1e-3) << "it still turns";

  mover->setMoveSpeed(50);
  // One second at 50 covers half of the 100 units to the first target, from x = 5 to 55.
  mover->update(1);
  EXPECT_EQ(mover->pos, (Vector{55, 5})) << "moves on once it has a speed";
}

TEST(Mover, TurnsUnlessPaused) {
  // Turning needs no path, so a capacity of 0 is enough. The angle goes from 10 to 25 in 0.5 s at
  // 30, and back to 0 in 0.25 s at -100.
  auto mover = create<Mover>(0, 0, 30);
  mover->angle = 10;
  mover->update(0.5f);
  EXPECT_EQ(mover->angle, 25);
  mover->pause();
  mover->update(0.5f);
  EXPECT_EQ(mover->angle, 25);
  mover->unpause();
  mover->setRotateSpeed(-100);
  mover->update(0.25f);
  EXPECT_EQ(mover->angle, 0);
}

TEST(Mover, OnePointPathsAndBadIndicesStayInside) {
  AssertionCapture capture;
  auto single = moverOnPath("", Vector{7, 8}, 100);
  for (int i = 0; i < 3; ++i) single->update(0.1f);
  EXPECT_EQ(single->pos, (Vector{7, 8}));
  EXPECT_EQ(single->targetPoint, 0);
  EXPECT_EQ(capture.count(), 0);

  // Index 0 is the only valid one here. Both calls are reported and ignored, so the target stays
  // at 0.
  single->jumpToPoint(1);
  single->setMoveSpeedForPoint(5, 100);
  EXPECT_EQ(capture.count(), 2);
  EXPECT_EQ(single->targetPoint, 0);

  // Without points, start and update must not read the path, and the position stays at the origin.
  auto empty = create<Mover>(0, 10, 0);
  empty->start();
  empty->update(1);
  EXPECT_EQ(empty->pos, (Vector{}));
}

}  // namespace
