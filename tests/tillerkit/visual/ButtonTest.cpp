/*
 * Checks how buttons and touch areas turn touch points into reported presses. The tests lay a
 * widget out, feed it touch coordinates directly and compare the ids that a PressLog collects as
 * its delegate. Laying out comes first, by a draw or by calculateTopLeft, because touches are
 * matched against the drawn position. The last test frees the delegate while the widgets still
 * live and presses them again.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <ostream>
#include <vector>

#include "support/ScopedScreen.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/visual/AtlasFixture.h"
#include "tillerkit/visual/GenericButton.h"
#include "tillerkit/visual/ToggleButton.h"
#include "tillerkit/visual/TouchBaseElement.h"
#include "tillerkit/visual/TouchImage.h"

namespace {

// Keeps the ids in the order they arrive, so a test can tell both how often and by which widget a
// press was reported. Widgets are given its plain address, so the tests declare it before the
// widget.
class PressLog : public ButtonDelegate {
public:
  void onButtonPressed(int buttonID) override { presses.push_back(buttonID); }
  std::vector<int> presses;
};

// A box with a size and no content of its own, which is enough for a button face when only hit
// testing and visibility matter.
Ref<BaseElement> sized(float w, float h) {
  Ref<BaseElement> e = create<BaseElement>();
  e->setSize({w, h});
  return e;
}

// An 80 x 40 button at (100, 100) grown by 10 on every side, drawn once so
// that its drawn position is known.
Ref<GenericButton> placedButton(PressLog* log) {
  // The first face becomes child 0, shown while up, and the second child 1, shown while down. The
  // 9 is the id that reaches the delegate.
  Ref<GenericButton> button = create<GenericButton>(sized(80, 40), sized(80, 40), 9);
  button->setPosition({100, 100});
  button->setTouchIncreaseLeftRightTopBottom(10, 10, 10, 10);
  button->setDelegate(log);
  calculateTopLeft(button);
  return button;
}

// The touchDown flag picks the zone: the strict one for a touch down, the one with slack for moves
// and ups.
struct ZoneCase {
  float x, y;
  bool touchDown;
  bool inside;
};

// GoogleTest finds this overload through the namespace of ZoneCase and prints the point in failure
// messages; otherwise it would show the raw bytes of the struct.
void PrintTo(const ZoneCase& c, std::ostream* os) {
  *os << "(" << c.x << ", " << c.y << ")" << (c.touchDown ? " down" : " move/up");
}

class ButtonTouchZone : public ::testing::TestWithParam<ZoneCase> {};

// Left and top edges count as inside, right and bottom edges do not. With the slack, the left edge
// moves to 90 - 15 = 75, so a move at 75 is inside and one at 74.9 is not; the right edge moves to
// 190 + 15 = 205, so 204.9 is inside and 205 is not.
TEST_P(ButtonTouchZone, IsTheGrownBoxWithSlackForMovesAndUps) {
  PressLog log;
  Ref<GenericButton> button = placedButton(&log);
  const ZoneCase& c = GetParam();
  EXPECT_EQ(button->isInTouchZoneXYForTouchDown(c.x, c.y, c.touchDown), c.inside);
}

// The grown zone is 90 <= x < 190 and 90 <= y < 150; moves and ups add 15.
INSTANTIATE_TEST_SUITE_P(
    Points, ButtonTouchZone,
    ::testing::Values(ZoneCase{91, 95, true, true}, ZoneCase{89, 95, true, false},
                      ZoneCase{90, 90, true, true}, ZoneCase{190, 120, true, false},
                      ZoneCase{150, 150, true, false}, ZoneCase{75, 75, false, true},
                      ZoneCase{74.9f, 100, false, false}, ZoneCase{204.9f, 164.9f, false, true},
                      ZoneCase{205, 120, false, false}));

TEST(GenericButtonTest, APressIsDownInsideThenUpNearby) {
  PressLog log;
  Ref<GenericButton> button = placedButton(&log);
  EXPECT_TRUE(button->onTouchDownXY(120, 120));
  EXPECT_EQ(button->state, 1);
  EXPECT_TRUE(button->getChild(1)->visible);
  EXPECT_FALSE(button->getChild(0)->visible);
  EXPECT_TRUE(button->onTouchMoveXY(190 + 14, 120));  // 14 outside the grown zone
  EXPECT_TRUE(button->onTouchUpXY(190 + 14, 120));
  EXPECT_EQ(log.presses, std::vector<int>{9});
  EXPECT_EQ(button->state, 0);
  EXPECT_TRUE(button->getChild(0)->visible);

  EXPECT_FALSE(button->onTouchUpXY(120, 120)) << "no press without a touch down";
  EXPECT_EQ(log.presses.size(), 1u);
}

// 206 lies past the slack edge at 205, so the move drops the button back to state 0. The later
// touch up is well inside the zone but finds no press in progress and reports nothing.
TEST(GenericButtonTest, MovingTooFarAbandonsThePress) {
  PressLog log;
  Ref<GenericButton> button = placedButton(&log);
  button->onTouchDownXY(120, 120);
  EXPECT_FALSE(button->onTouchMoveXY(190 + 16, 120));
  EXPECT_EQ(button->state, 0);
  EXPECT_FALSE(button->onTouchUpXY(120, 120));
  EXPECT_TRUE(log.presses.empty());
}

// Presses the same button three times: with delegate and handler, with the handler alone, and with
// neither. In the last case the touch up is still handled and the button still returns to state 0.
TEST(GenericButtonTest, TheDelegateWinsOverTheHandlerAndNeitherIsNeeded) {
  PressLog log;
  Ref<GenericButton> button = placedButton(&log);
  int handled = 0;
  button->setOnPressHandler([&](GenericButton*) { ++handled; });
  button->onTouchDownXY(120, 120);
  button->onTouchUpXY(120, 120);
  EXPECT_EQ(log.presses.size(), 1u);
  EXPECT_EQ(handled, 0);

  button->setDelegate(nullptr);
  button->onTouchDownXY(120, 120);
  button->onTouchUpXY(120, 120);
  EXPECT_EQ(handled, 1);

  button->setOnPressHandler(nullptr);
  button->onTouchDownXY(120, 120);
  EXPECT_TRUE(button->onTouchUpXY(120, 120));
  EXPECT_EQ(button->state, 0);
}

// The forced rectangle is relative to the button: at (100, 100) it covers 100 to 300, so 299 is
// inside, while 95 is outside although the grown zone starts at 90. A width of -1 switches back to
// the grown zone, where 95 counts again.
TEST(GenericButtonTest, AForcedZoneReplacesTheButtonsBox) {
  PressLog log;
  Ref<GenericButton> button = placedButton(&log);
  button->forceTouchRect({0, 0, 200, 200});
  EXPECT_TRUE(button->isInTouchZoneXYForTouchDown(299, 299, true));
  EXPECT_FALSE(button->isInTouchZoneXYForTouchDown(95, 120, true));
  button->forceTouchRect({0, 0, -1, 0});
  EXPECT_TRUE(button->isInTouchZoneXYForTouchDown(95, 120, true));
}

// An unexpected state is reported once but still stored, and neither face is shown for it.
TEST(GenericButtonTest, StatesOtherThanUpAndDownAreReported) {
  PressLog log;
  Ref<GenericButton> button = placedButton(&log);
  AssertionCapture reports;
  button->setState(2);
  EXPECT_EQ(reports.count(), 1);
  EXPECT_EQ(button->state, 2);
  EXPECT_FALSE(button->getChild(0)->visible);
  EXPECT_FALSE(button->getChild(1)->visible);
}

// The toggle covers 10 to 40 on both axes, so (20, 20) hits whichever pair is showing. Both
// presses must arrive with the toggle's own id, 4, whichever pair was pressed.
TEST(ToggleButtonTest, EachPressSwitchesPairsAndTellsTheToggleId) {
  PressLog log;
  Ref<ToggleButton> toggle =
      create<ToggleButton>(sized(30, 30), sized(30, 30), sized(30, 30), sized(30, 30), 4);
  toggle->setDelegate(&log);
  toggle->setPosition({10, 10});
  toggle->draw();
  EXPECT_EQ(toggle->size(), (Vector{30, 30}));
  EXPECT_FALSE(toggle->on());
  for (bool expectedOn : {true, false}) {
    toggle->onTouchDownXY(20, 20);
    toggle->onTouchUpXY(20, 20);
    EXPECT_EQ(toggle->on(), expectedOn);
    // Draws again after the switch, so that the pair now showing has its drawn position before the
    // next touch.
    toggle->draw();
  }
  EXPECT_EQ(log.presses, (std::vector<int>{4, 4}));
}

// --- Touch areas ----------------------------------------------------------------------

struct AreaCase {
  float x;  // the area's left edge (100 wide)
  float touchX;
  bool reported;
};

void PrintTo(const AreaCase& c, std::ostream* os) {
  *os << "area at " << c.x << ", touch " << c.touchX;
}

class TouchAreaOffScreen : public ::testing::TestWithParam<AreaCase> {
protected:
private:
  ScopedScreen screen_{320, 480};
};

// The touches in the first five cases lie within the area, so only visibility decides. At x = -60
// just 40 of the 100 units are on screen; at -50 exactly half are, which is not enough; at -30
// there are 70. The last two cases are fully visible and test the edges instead.
TEST_P(TouchAreaOffScreen, ReportsOnlyWhenMoreThanHalfIsOnScreen) {
  PressLog log;
  Ref<TouchBaseElement> area = create<TouchBaseElement>();
  area->bid = 6;
  area->delegate = &log;
  area->setSize({100, 40});
  area->setPosition({GetParam().x, 0});
  calculateTopLeft(area);
  EXPECT_EQ(area->onTouchDownXY(GetParam().touchX, 20), GetParam().reported);
  EXPECT_EQ(log.presses.size(), GetParam().reported ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, TouchAreaOffScreen,
                         ::testing::Values(AreaCase{-60, 10, false}, AreaCase{-30, 10, true},
                                           AreaCase{-50, 10, false},
                                           // The right screen edge (320) cuts the same way.
                                           AreaCase{280, 319, false}, AreaCase{250, 319, true},
                                           AreaCase{0, 100, false}, AreaCase{0, 0, true}));

// The first two numbers of bbc move the corner and the last two add to the size. A 20 x 20 area at
// (50, 50) thus starts at 40 and is 40 wide, so 79 is inside and 80 is not.
TEST(TouchBaseElementTest, ItsAreaIsMovedAndGrownByBbc) {
  ScopedScreen screen(320, 480);
  PressLog log;
  Ref<TouchBaseElement> area = create<TouchBaseElement>();
  area->delegate = &log;
  area->setSize({20, 20});
  area->setPosition({50, 50});
  area->bbc = Rectangle{-10, -10, 20, 20};
  calculateTopLeft(area);
  EXPECT_TRUE(area->onTouchDownXY(40, 40));
  EXPECT_FALSE(area->onTouchDownXY(80, 60));
  EXPECT_TRUE(area->onTouchDownXY(79, 79));
}

// The quad is 8 x 6, so at (10, 20) the image covers 10 <= x < 18 and 20 <= y < 26. One accepted
// touch down and one accepted touch up together give a single press.
TEST(TouchImageTest, LeftAndTopEdgesAreInsideRightAndBottomAreNot) {
  PressLog log;
  Ref<TouchImage> image = Image::create<TouchImage>(makeAtlas(8, 8, {{{0, 0, 8, 6}, {}}}));
  image->bid = 2;
  image->delegate = &log;
  image->setPosition({10, 20});
  calculateTopLeft(image);
  EXPECT_TRUE(image->onTouchDownXY(10, 20));
  EXPECT_FALSE(image->onTouchDownXY(18, 22));
  EXPECT_FALSE(image->onTouchDownXY(12, 26));
  EXPECT_TRUE(image->onTouchUpXY(17, 25));
  EXPECT_FALSE(image->onTouchUpXY(18, 25));
  EXPECT_EQ(log.presses, std::vector<int>{2});
}

// --- Freed delegates
// -------------------------------------------------------------------

// Each widget that reports presses, with a press at (15, 15).
TEST(ButtonDelegates, AreNotCalledOnceFreed) {
  ScopedScreen screen(320, 480);
  Ref<GenericButton> button = create<GenericButton>(sized(30, 30), sized(30, 30), 1);
  Ref<ToggleButton> toggle =
      create<ToggleButton>(sized(30, 30), sized(30, 30), sized(30, 30), sized(30, 30), 2);
  Ref<TouchBaseElement> area = create<TouchBaseElement>();
  area->setSize({30, 30});
  Ref<TouchImage> image = Image::create<TouchImage>(makeAtlas(30, 30, {{{0, 0, 30, 30}, {}}}));
  auto pressAll = [&] {
    for (BaseElement* e : std::initializer_list<BaseElement*>{button, toggle, area, image}) {
      calculateTopLeft(e);
      e->onTouchDownXY(15, 15);
      e->onTouchUpXY(15, 15);
    }
  };
  // Held by a unique_ptr so that it can be freed in mid-test, while all four widgets still refer
  // to it.
  auto log = std::make_unique<PressLog>();
  button->setDelegate(log.get());
  toggle->setDelegate(log.get());
  area->delegate = log.get();
  image->delegate = log.get();
  pressAll();
  EXPECT_EQ(log->presses.size(), 4u);

  log.reset();
  pressAll();  // nothing is called
  EXPECT_EQ(button->delegate, nullptr);
  EXPECT_EQ(toggle->delegate, nullptr);
}

}  // namespace
