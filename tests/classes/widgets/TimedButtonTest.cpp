/*
 * Tests a button that counts a press only after the finger has stayed down for a set number of
 * seconds. HeldButton builds one with a delegate and a position; the tests then send touches and
 * move time forward through hold or update. No clock runs, so a result depends only on the frame
 * times passed in. Outcomes are read from the touch calls' return values, the ids the delegate
 * collected, and which of the two children is visible.
 */
#include "classes/widgets/TimedButton.h"

#include <gtest/gtest.h>

#include <vector>

#include "tillerkit/base/Diagnostics.h"

namespace {

class TimedPresses : public ButtonDelegate {
public:
  // Ids are kept in order, so a press delivered twice fails the comparison with {7}.
  void onButtonPressed(int buttonID) override { ids.push_back(buttonID); }
  std::vector<int> ids;
};

Ref<BaseElement> sized(float w, float h) {
  Ref<BaseElement> e = create<BaseElement>();
  e->setSize({w, h});
  return e;
}

// A 100 x 40 button at (50, 50) held for `timer` seconds.
struct HeldButton {
  explicit HeldButton(float timer)
      : button(create<TimedButton>(sized(100, 40), sized(100, 40), 7)) {
    button->timer = timer;
    button->setDelegate(&presses);
    button->setPosition({50, 50});
    // The 100 x 40 zone spans x 50 to 150 and y 50 to 90, which makes (100, 70) its centre.
    calculateTopLeft(button.get());
  }
  // Frames of `dt` seconds until `seconds` have passed.
  void hold(float seconds, float dt = 0.125f) {
    // 0.125 is exact in binary, so the sum does not drift: 3 s is 24 frames, 2.875 s is 23, and 0
    // s runs none.
    for (float t = 0; t < seconds; t += dt) button->update(dt);
  }
  bool showsDown() { return button->getChild(1)->visible && !button->getChild(0)->visible; }

  // Declared before the button, so it is destroyed after it: the button was given its plain
  // address.
  TimedPresses presses;
  Ref<TimedButton> button;
};

// Frame time is passed in: a hold counts only the frames that ran.
TEST(TimedButton, AReleaseCountsOnlyAfterTheWholeHold) {
  struct Case {
    float timer;
    float held;
    bool pressed;
  };
  const Case cases[] = {
      {3, 2.875f, false}, {3, 3, true}, {3, 5, true}, {0, 0, true}, {1, 0.5f, false}};
  for (const Case& c : cases) {
    HeldButton b(c.timer);
    ASSERT_TRUE(b.button->onTouchDownXY(100, 70));
    EXPECT_TRUE(b.showsDown());
    b.hold(c.held);
    EXPECT_EQ(b.button->onTouchUpXY(100, 70), c.pressed) << c.timer << " held " << c.held;
    EXPECT_EQ(b.presses.ids, c.pressed ? std::vector<int>{7} : std::vector<int>{})
        << c.timer << " held " << c.held;
    // The button returns to rest whether or not the release counted.
    EXPECT_EQ(b.button->state, 0);
    EXPECT_EQ(b.button->time, -1);
  }
}

TEST(TimedButton, TheArmedBlinkPlaysOnceAndEndsShowingTheDownElement) {
  HeldButton b(3);
  b.button->onTouchDownXY(100, 70);
  b.hold(3);
  EXPECT_TRUE(b.button->timelinePlayed);
  EXPECT_EQ(b.button->getCurrentTimelineIndex(), 0);
  b.button->update(0.05f);  // within the first 0.1 s: up
  EXPECT_TRUE(b.button->getChild(0)->visible);
  EXPECT_FALSE(b.button->getChild(1)->visible);
  b.button->update(0.1f);  // then down for 0.2 s
  EXPECT_TRUE(b.showsDown());
  b.hold(1);
  EXPECT_TRUE(b.showsDown());
  b.hold(2);  // holding on does not blink again
  EXPECT_TRUE(b.showsDown());

  HeldButton ordinary(0);
  ordinary.button->onTouchDownXY(100, 70);
  ordinary.hold(1);
  EXPECT_FALSE(ordinary.button->timelinePlayed) << "no blink without a hold time";
}

TEST(TimedButton, TheZoneTakesNoTouchOutsideButLetsAHeldFingerStray) {
  // A new touch 10 outside is refused while a held one 14 outside is kept, so the slack applies
  // only once a touch has begun.
  HeldButton b(1);
  EXPECT_FALSE(b.button->onTouchDownXY(40, 70)) << "10 left of the edge";
  EXPECT_EQ(b.button->state, 0);

  ASSERT_TRUE(b.button->onTouchDownXY(60, 70));
  b.hold(1);
  EXPECT_TRUE(b.button->onTouchMoveXY(36, 70)) << "14 outside: still held";
  EXPECT_TRUE(b.button->onTouchUpXY(36, 70));
  EXPECT_EQ(b.presses.ids, std::vector<int>{7});
}

TEST(TimedButton, SlidingOffAbandonsTheHoldAndANewTouchStartsAgain) {
  HeldButton b(1);
  b.button->onTouchDownXY(100, 70);
  // Seven frames, one short of the hold time.
  b.hold(0.875f);
  EXPECT_FALSE(b.button->onTouchMoveXY(100, 200));
  EXPECT_EQ(b.button->state, 0);
  EXPECT_FALSE(b.button->onTouchMoveXY(100, 70)) << "coming back does not resume";
  EXPECT_FALSE(b.button->onTouchUpXY(100, 70));

  b.button->onTouchDownXY(100, 70);
  // Had the first 0.875 s been kept, the total of 1.75 s would have passed the timer of 1.
  b.hold(0.875f);
  EXPECT_FALSE(b.button->onTouchUpXY(100, 70)) << "the countdown started over";
  EXPECT_TRUE(b.presses.ids.empty());
}

TEST(TimedButton, LeavingDuringTheBlinkLeavesTheButtonUp) {
  HeldButton b(1);
  b.button->onTouchDownXY(100, 70);
  b.hold(1);
  b.button->update(0.15f);  // in the blink's down phase
  EXPECT_FALSE(b.button->onTouchUpXY(100, 300));
  // These frames give a blink that was still running time to show the down element again.
  b.hold(1);
  EXPECT_TRUE(b.button->getChild(0)->visible);
  EXPECT_FALSE(b.button->getChild(1)->visible);
  EXPECT_TRUE(b.presses.ids.empty());
}

TEST(TimedButton, LayoutsGiveItsIdAndItsTwoElements) {
  Ref<TimedButton> button = create<TimedButton>(122);
  // The Ref from sized ends with this statement, so the button must hold its own reference for the
  // getChild calls below.
  button->addChildWithID(sized(80, 30).get(), 0);
  button->addChildWithID(sized(90, 32).get(), 1);
  EXPECT_EQ(button->buttonID, 122);
  EXPECT_EQ(button->width, 90);
  EXPECT_EQ(button->height, 32);
  EXPECT_TRUE(button->getChild(0)->visible);
  EXPECT_FALSE(button->getChild(1)->visible);
  AssertionCapture reports;
  button->addChildWithID(sized(1, 1).get(), 2);
  button->addChildWithID(sized(1, 1).get(), 3);
  EXPECT_EQ(reports.count(), 1) << "a fourth element is one too many";
}

}  // namespace
