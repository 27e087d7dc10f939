// Scroll containers: drags, inertia, bounce, snapping to scroll points and
// the holding back of touches meant for the content's children.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/ScopedDeviceFlags.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/visual/ElementFactory.h"
#include "tillerkit/visual/ScrollableContainer.h"

namespace {

constexpr float kStep = 1.0f / 60;  // the container's step without settings

// Writes the touches it gets ("down 10 10", "up -1 -1") and answers them as told.
class TouchLog : public BaseElement {
public:
  explicit TouchLog(std::vector<std::string>* log) : log_(log) {}
  // The answer to each kind of touch; false leaves the touch to the container.
  bool handles = false;
  bool onTouchDownXY(float x, float y) override { return note("down", x, y); }
  bool onTouchUpXY(float x, float y) override { return note("up", x, y); }
  bool onTouchMoveXY(float x, float y) override { return note("move", x, y); }

private:
  bool note(const char* what, float x, float y) {
    // Coordinates are cut to whole numbers, which keeps the expected strings simple.
    log_->push_back(std::string(what) + " " + std::to_string(static_cast<int>(x)) + " " +
                    std::to_string(static_cast<int>(y)));
    return handles;
  }
  // Not owned: the test passes its own list and reads it afterwards.
  std::vector<std::string>* log_;
};

// Keeps both kinds of notice in one list, so that tests can check their order as well as their
// number.
class DelegateLog : public ScrollableContainerProtocol {
public:
  void scrollableContainerReachedScrollPoint(ScrollableContainer* s, int index) override {
    calls.push_back("reached " + std::to_string(index));
    // Read during the call, because the snap state may be cleared as soon as the delegate returns.
    snappingWhenReached.push_back(s->movingToSpoint && s->targetSpoint == index);
  }
  void scrollableContainerChangedTargetScrollPoint(ScrollableContainer*, int index) override {
    calls.push_back("target " + std::to_string(index));
  }
  std::vector<std::string> calls;
  // For each "reached": whether the snap to that point was still on.
  std::vector<bool> snappingWhenReached;
};

class ScrollableContainerTest : public ::testing::Test {
protected:
  // As a member of the base fixture it is set before the containers that derived fixtures create
  // in their own members. Limits such as the tap distance depend on it.
  ScopedDeviceFlags phone{false, false, false};

  // A 320 x 480 viewport over content of the given size.
  static Ref<ScrollableContainer> viewport(float contentWidth, float contentHeight = 480) {
    return create<ScrollableContainer>(320.0f, 480.0f, contentWidth, contentHeight);
  }
  // The first point is the touch down, the others are moves, so the list must not be empty. No
  // time passes and the finger stays down: the caller decides whether to step or to release.
  static void drag(ScrollableContainer& s, const std::vector<Vector>& points) {
    s.onTouchDownXY(points.front().x, points.front().y);
    for (size_t i = 1; i < points.size(); ++i) s.onTouchMoveXY(points[i].x, points[i].y);
  }
  // Time advances only through these updates, so holds, flings and snaps take an exact number of
  // steps.
  static void steps(ScrollableContainer& s, int n) {
    for (int i = 0; i < n; ++i) s.update(kStep);
  }

private:
};

struct DragCase {
  const char* name;
  float contentWidth;
  bool bounce;
  std::vector<Vector> points;
  // The container's own x, which is negative when the content has moved left.
  float expectedX;
};

class Drags : public ScrollableContainerTest, public ::testing::WithParamInterface<DragCase> {};

// Nothing is stepped or released here, so the result is what the drag alone does. The vertical
// moves in some cases must not count, as the content is exactly as high as the viewport.
TEST_P(Drags, MoveTheContentWithinItsLimits) {
  const DragCase& c = GetParam();
  Ref<ScrollableContainer> s = viewport(c.contentWidth);
  s->shouldBounceHorizontally = c.bounce;
  drag(*s, c.points);
  EXPECT_FLOAT_EQ(s->container->x, c.expectedX);
  EXPECT_EQ(s->container->y, 0);
}

// Content 400 wide in a viewport of 320 can move 80, so three moves of 30 stop at -80. Past an
// edge, with bounce on, the first 30 points still count in full because the content starts at the
// edge; the next 30 count half, giving 30 + 15 = 45.
INSTANTIATE_TEST_SUITE_P(
    Cases, Drags,
    ::testing::Values(
        DragCase{"OneEventMovesAtMost40", 960, false, {{200, 100}, {100, 100}}, -40},
        DragCase{"StepsAddUp", 960, false, {{200, 100}, {170, 90}, {140, 80}, {110, 70}}, -90},
        DragCase{"StopsAtTheLeftEdge", 960, false, {{100, 100}, {130, 100}}, 0},
        DragCase{"StopsAtTheRightEdge",
                 400,
                 false,
                 {{200, 100}, {170, 100}, {140, 100}, {110, 100}},
                 -80},
        DragCase{"NarrowContentNeverMoves", 200, true, {{200, 100}, {170, 100}}, 0},
        DragCase{"BeyondTheEdgeAtHalfSpeed", 960, true, {{100, 100}, {130, 100}, {160, 100}}, 45}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST_F(ScrollableContainerTest, ReleaseRightAfterADragFlingsAndTheFlingDecays) {
  Ref<ScrollableContainer> s = viewport(3000);
  drag(*s, {{200, 100}, {190, 100}});
  s->onTouchUpXY(190, 100);
  // The last move of 10 points becomes a speed of 500 points per second, 50 times its length.
  EXPECT_FLOAT_EQ(s->move.x, -500);
  s->update(kStep);
  EXPECT_NEAR(s->move.x, -483.33f, 0.01f);  // loses 1/30 of itself per step
  // The speed is reduced before it is applied: 483.33 / 60 = 8.056.
  EXPECT_NEAR(s->container->x, -10 - 8.056f, 0.01f);
  steps(*s, 600);
  // Losing a thirtieth per step would never reach 0 by itself, so an exact 0 shows that a slow
  // fling is cut off.
  EXPECT_EQ(s->move.x, 0);
  const float rest = s->container->x;
  EXPECT_LT(rest, -200);
  steps(*s, 10);
  EXPECT_EQ(s->container->x, rest);
}

// Seven steps are 7/60, about 0.117 s; a release that late no longer uses the speed of the last
// move.
TEST_F(ScrollableContainerTest, ReleaseAfterTheInertiaWindowDoesNotFling) {
  Ref<ScrollableContainer> s = viewport(3000);
  drag(*s, {{200, 100}, {190, 100}});
  steps(*s, 7);  // 0.1 s pass with the finger held still
  s->onTouchUpXY(190, 100);
  EXPECT_EQ(s->move.x, 0);
}

TEST_F(ScrollableContainerTest, ContentDraggedPastTheEdgeSpringsBackFasterWhenFarther) {
  Ref<ScrollableContainer> s = viewport(960);
  s->shouldBounceHorizontally = true;
  // Placed directly, without a touch, so the spring starts with the next update.
  s->container->x = 30;
  s->update(kStep);
  EXPECT_NEAR(s->container->x, 30 - 200 * kStep, 1e-4f);  // 5 x 30 + 50 points per second
  const float left = s->container->x;
  s->update(kStep);
  // The speed is worked out again from the remaining distance: from 26.67 it is about 183 points
  // per second. The fixed 50 lets the content arrive, where a purely proportional pull would only
  // come closer and closer.
  EXPECT_NEAR(s->container->x, left - (5 * left + 50) * kStep, 1e-4f);
  steps(*s, 120);
  // Exactly 0: the last step stops at the edge and does not overshoot.
  EXPECT_EQ(s->container->x, 0);
}

// The drag goes 30 past the left edge and is never released, so the spring must stay off while
// steps pass.
TEST_F(ScrollableContainerTest, BounceWaitsForTheFingerToLeave) {
  Ref<ScrollableContainer> s = viewport(960);
  s->shouldBounceHorizontally = true;
  drag(*s, {{100, 100}, {130, 100}});
  steps(*s, 10);
  EXPECT_EQ(s->container->x, 30);
}

class ScrollPointsTest : public ScrollableContainerTest {
protected:
  void SetUp() override {
    s->setDelegate(&delegate);
    // The capacity has to be set before points are added; beyond it an added point is refused with
    // -1. The three points are one viewport width apart and cover the scroll range of 0 to 640.
    s->turnScrollPointsOnWithCapacity(3);
    for (float x : {0.0f, 320.0f, 640.0f}) s->addScrollPointAtXY(x, 0);
  }
  Ref<ScrollableContainer> s = viewport(960);
  DelegateLog delegate;
};

TEST_F(ScrollPointsTest, PointsAreStoredAsTheContainerPositionThatShowsThem) {
  EXPECT_EQ(s->getTotalScrollPoints(), 3);
  // A point is given as a scroll and kept negated, as the position the container takes.
  EXPECT_EQ(s->getScrollPoint(1), (Vector{-320, 0}));
  s->placeToScrollPoint(2);
  EXPECT_EQ(s->getScroll(), (Vector{640, 0}));
  EXPECT_EQ(s->getMaxScroll(), (Vector{640, 0}));
  // Placing jumps straight to the point, so it reports the arrival but no change of target.
  EXPECT_EQ(delegate.calls, std::vector<std::string>{"reached 2"});

  // Four misuses follow, each reported once: an index past the end, a negative index, turning
  // points on a second time, and a point beyond the capacity. None of them may move the content.
  AssertionCapture reports;
  s->placeToScrollPoint(3);
  s->moveToScrollPointMoveMultiplier(-1, 1);
  s->turnScrollPointsOnWithCapacity(5);
  EXPECT_EQ(s->addScrollPointAtXY(100, 0), -1);  // no room left
  EXPECT_EQ(reports.count(), 4);
  EXPECT_EQ(s->getScroll(), (Vector{640, 0}));
}

TEST_F(ScrollPointsTest, SnapStartsAtFourTimesTheDistanceAndEndsAtTheFloorSpeed) {
  s->container->x = -340;
  s->moveToScrollPointMoveMultiplier(2, 1);  // 300 points away
  s->update(kStep);
  // 4 x 300 = 1200 points per second, so 20 points in the first step.
  EXPECT_NEAR(s->container->x, -340 - 1200 * kStep, 1e-3f);
  while (s->container->x > -640 + 25) s->update(kStep);
  const float near = s->container->x;
  s->update(kStep);
  // Within 25 points four times the distance would fall below 100, so the floor of 100 points per
  // second takes over.
  EXPECT_NEAR(s->container->x, near - 100 * kStep, 1e-3f);
  // At the floor speed 25 points take 15 steps, so 30 are enough to arrive.
  steps(*s, 30);
  EXPECT_EQ(s->container->x, -640);
  EXPECT_FALSE(s->movingToSpoint);
  EXPECT_EQ(delegate.calls, (std::vector<std::string>{"target 2", "reached 2"}));
  EXPECT_EQ(delegate.snappingWhenReached, std::vector<bool>{true}) << "told before the snap clears";
}

TEST_F(ScrollPointsTest, ReleaseSnapsToTheNearestPointOrInTheFlingsDirection) {
  // A slow release snaps to the nearest point.
  drag(*s, {{300, 100}, {260, 100}, {220, 100}, {180, 100}, {140, 100}});  // at -160
  // Lets the inertia window run out, so that the release does not fling.
  steps(*s, 7);
  s->onTouchUpXY(140, 100);
  // At -160 the points at 0 and -320 are equally far; the lower index wins.
  EXPECT_EQ(s->targetSpoint, 0);
  steps(*s, 120);
  EXPECT_EQ(s->container->x, 0);

  // A fling faster than the threshold heads for the next point its way.
  delegate.calls.clear();
  // Lowers the threshold so that a short flick counts as a fling.
  s->minAutoScrollToSpointLength = 10;
  drag(*s, {{300, 100}, {280, 100}});
  s->onTouchUpXY(280, 100);
  // At -20 point 0 is still the nearest, so the choice of point 1 comes from the fling's
  // direction.
  EXPECT_EQ(s->targetSpoint, 1);
  steps(*s, 120);
  EXPECT_EQ(s->container->x, -320);
  EXPECT_EQ(delegate.calls, (std::vector<std::string>{"target 1", "reached 1"}));
}

// The direction is 350 degrees. The point at 0 degrees is 10 away across the wrap and the one at
// 180 is 170 away; comparing the plain numbers would give 350 against 170 and pick the wrong one.
TEST_F(ScrollableContainerTest, SnapDirectionWrapsAroundZeroDegrees) {
  Ref<ScrollableContainer> s = viewport(960, 960);
  s->turnScrollPointsOnWithCapacity(2);
  const int ahead = s->addScrollPointAtXY(100, 320);  // 220 to the right: 0 degrees
  s->addScrollPointAtXY(420, 320);                    // 100 to the left: nearer, 180 degrees
  // Puts the container at (-320, -320), between the two points, which are kept at x -100 and -420.
  s->setScroll(Vector{320, 320});
  const double a = 350 * std::numbers::pi / 180;
  s->startMovingToSpointInDirection(
      Vector{static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))});
  EXPECT_EQ(s->targetSpoint, ahead);
}

TEST_F(ScrollableContainerTest, SkippingFlingSnapsOnlyOnceItHasSlowedDown) {
  Ref<ScrollableContainer> s = viewport(3200);
  s->canSkipScrollPoints = true;
  s->turnScrollPointsOnWithCapacity(10);
  for (int i = 0; i < 10; ++i) s->addScrollPointAtXY(320.0f * static_cast<float>(i), 0);
  drag(*s, {{300, 100}, {260, 100}});
  s->onTouchUpXY(260, 100);  // a fling of 2000 points per second
  // With skipping allowed the release sets no target, and the fling runs on past the points.
  EXPECT_FALSE(s->movingToSpoint);
  while (!s->movingToSpoint && s->move.x != 0) s->update(kStep);
  // The snap begins at about 150 points per second. The bound allows one step's decay above that,
  // 150 / (29/30) = 155.2, plus 1 for rounding.
  EXPECT_LT(std::fabs(s->move.x), 150 / (1 - 2 * kStep) + 1);
  steps(*s, 300);
  const float x = s->container->x;
  // The points are 320 apart, so no remainder means that the content came to rest on one of them.
  EXPECT_EQ(std::fmod(x, 320.0f), 0) << x;
  EXPECT_LT(x, -640);  // it passed points on the way
}

// --- Touches for the children --------------------------------------------------

class HeldTouchesTest : public ScrollableContainerTest {
protected:
  HeldTouchesTest() {
    // The child writes into the fixture's own log, so each test reads there what got through the
    // container.
    child = create<TouchLog>(&log);
    s->addChild(child);
  }
  Ref<ScrollableContainer> s = viewport(960);
  std::vector<std::string> log;
  Ref<TouchLog> child;
};

TEST_F(HeldTouchesTest, FingerHeldStillReachesTheChildrenOnTheSeventhStep) {
  // The container takes the touch at once, although the child hears of it later.
  EXPECT_TRUE(s->onTouchDownXY(10, 20));
  steps(*s, 6);  // 0.1 - 6 x 1/60 is still a hair above 0 in single precision
  EXPECT_TRUE(log.empty());
  s->update(kStep);
  EXPECT_EQ(log, std::vector<std::string>{"down 10 20"});
  s->onTouchUpXY(12, 20);
  // Once the down has been passed on, the up follows directly and with its own position.
  EXPECT_EQ(log, (std::vector<std::string>{"down 10 20", "up 12 20"}));
}

// The late down and up both carry the place of the original touch, (10, 20), not that of the
// release, (11, 21).
TEST_F(HeldTouchesTest, QuickTapGivesTheDownAtReleaseAndTheUpAFifthOfASecondLater) {
  s->onTouchDownXY(10, 20);
  s->update(kStep);
  s->onTouchUpXY(11, 21);
  EXPECT_EQ(log, std::vector<std::string>{"down 10 20"});
  // 11 steps are 0.183 s and 13 are 0.217 s. The checks on either side of 0.2 s avoid the twelfth
  // step, where rounding would decide.
  steps(*s, 11);
  EXPECT_EQ(log.size(), 1u);
  steps(*s, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"down 10 20", "up 10 20"}));
}

TEST_F(HeldTouchesTest, DragBeforeTheHoldEndsReleasesTheChildrenWithoutAPress) {
  s->onTouchDownXY(100, 20);
  s->onTouchMoveXY(99, 20);
  // One point of movement is enough by default to make this a drag. The children get a release at
  // (-1, -1), which is no place in them.
  EXPECT_EQ(log, std::vector<std::string>{"up -1 -1"});
  // Longer than the hold time, to show that the held press was dropped and does not arrive late.
  steps(*s, 30);
  s->onTouchMoveXY(90, 20);
  s->onTouchUpXY(90, 20);
  EXPECT_EQ(log, std::vector<std::string>{"up -1 -1"});
  // Both moves count, 1 + 9 points.
  EXPECT_EQ(s->container->x, -10);
}

// A quick flick may be reported by its down and its up alone: the up is the
// drag's last step and flings; a parent's release presses nothing either.
TEST_F(HeldTouchesTest, AFlickReportedByItsReleaseAloneDragsAndPressesNothing) {
  s->onTouchDownXY(100, 20);
  s->update(kStep);
  s->onTouchUpXY(40, 20);
  EXPECT_EQ(log, std::vector<std::string>{"up -1 -1"});
  EXPECT_EQ(s->container->x, -40) << "one step, as long as a move may be";
  EXPECT_LT(s->move.x, 0) << "it flings";
  steps(*s, 30);
  EXPECT_EQ(log.size(), 1u);

  // Returns to the start for the second half, a release sent by a parent.
  s->setScroll({});
  log.clear();
  s->onTouchDownXY(100, 20);
  // The position (-1, -1) must not be read as a place: it would make a drag of about 100 points,
  // or a tap.
  s->onTouchUpXY(-1, -1);
  steps(*s, 30);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(s->container->x, 0);
}

// Held until a tap, a touch reaches the children only when it ends within
// the tap distance (10 points on a phone), however long it rested; one that
// moved farther, however slowly, gives them nothing but a release.
TEST_F(HeldTouchesTest, HeldUntilATapOnlyATapReachesTheChildren) {
  s->holdTouchesUntilTap = true;
  // Small moves must not start a drag, or the tap would be lost before the distance is judged.
  s->touchMoveIgnoreLength = s->tapDistance();
  EXPECT_EQ(s->tapDistance(), 10);
  s->onTouchDownXY(100, 20);
  steps(*s, 60);
  // 8 points from the touch down, within the 10 allowed.
  s->onTouchMoveXY(92, 20);
  s->onTouchUpXY(92, 20);
  EXPECT_EQ(log, std::vector<std::string>{"down 100 20"}) << "a long press within the distance";
  // 13 steps are just over the fifth of a second after which the up follows.
  steps(*s, 13);
  EXPECT_EQ(log, (std::vector<std::string>{"down 100 20", "up 100 20"}));

  log.clear();
  s->onTouchDownXY(100, 20);
  steps(*s, 30);
  s->onTouchMoveXY(95, 20);
  steps(*s, 30);
  // The distance counts from the touch down: the moves are 5 and 6 points, each below 10, but
  // together they make 11.
  s->onTouchMoveXY(89, 20);
  steps(*s, 30);
  s->onTouchUpXY(89, 20);
  steps(*s, 30);
  EXPECT_EQ(log, std::vector<std::string>{"up -1 -1"}) << "a slow drag of 11 points";
}

// The viewport accepts x from 0 up to but not including 320, and y from 0 up to but not including
// 480.
TEST_F(HeldTouchesTest, TouchOutsideTheVisibleContentIsNotTaken) {
  EXPECT_FALSE(s->onTouchDownXY(320, 10));  // the right edge is outside
  EXPECT_FALSE(s->onTouchDownXY(10, -1));
  EXPECT_TRUE(s->onTouchDownXY(319, 479));
}

TEST_F(HeldTouchesTest, ChildrenGetTouchesAtOnceWithoutAHoldTime) {
  s->touchPassTimeout = 0;
  // Together with a child that answers true this keeps the container from dragging, while moves
  // still go to the child.
  s->dontHandleTouchDownsHandledByChilds = true;
  child->handles = true;
  EXPECT_TRUE(s->onTouchDownXY(10, 20));
  s->onTouchMoveXY(5, 20);  // no drag was started for a touch the child took
  EXPECT_EQ(s->container->x, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"down 10 20", "move 5 20"}));
}

// The scrolling element passes children on to its inner container and answers lookups from there,
// so a child's parent is the container and not the element it was added to.
TEST_F(ScrollableContainerTest, ChildrenGoIntoTheContainerAnchoredTopLeft) {
  Ref<ScrollableContainer> s = viewport(960);
  Ref<BaseElement> item = create<BaseElement>();
  const int id = s->addChild(item);
  EXPECT_EQ(item->parent, s->container.get());
  EXPECT_EQ(item->parentAnchor, LEFT | TOP);
  EXPECT_EQ(s->getChild(id), item.get());
  EXPECT_EQ(s->childsCount(), 1);
  s->removeChild(item);
  EXPECT_EQ(s->container->getChild(id), nullptr);
  // Removing a child must leave the inner container itself attached.
  EXPECT_EQ(s->container->parent, s.get());
}

// Showing clears the speed in any case; the scroll goes back to the start unless resetScrollOnShow
// is off.
TEST_F(ScrollableContainerTest, ShowForgetsMotionAndScrollsBackUnlessTold) {
  Ref<ScrollableContainer> s = viewport(960);
  s->setScroll(Vector{100, 0});
  s->move = Vector{300, 0};
  s->show();
  EXPECT_EQ(s->getScroll(), (Vector{0, 0}));
  EXPECT_EQ(s->move, (Vector{0, 0}));
  s->resetScrollOnShow = false;
  s->setScroll(Vector{100, 0});
  s->show();
  EXPECT_EQ(s->getScroll(), (Vector{100, 0}));
}

// Layouts name classes by tag, so a tag without a constructor could not be built from a layout.
TEST(ScrollingLayoutTags, NameTheirClassesInLayouts) {
  for (const char* tag : {"ScrollableContainer", "Scrollbar", "BulletScrollbar", "TileMap",
                          "Particles", "MultiParticles", "RotateableMultiParticles"}) {
    EXPECT_TRUE(ElementFactory::layoutConstructorForTag(tag)) << tag;
  }
}

}  // namespace
