/*
 * Drives a launched application frame by frame and checks how a view controller hands time,
 * visibility and touches on to its views. The fixture owns the running application, while probe
 * controllers and views record what reaches them. Deactivation is only requested by the call and
 * takes effect on a later frame, so the tests step a frame between request and check. The touch
 * fixture builds on the first one and sends touches through the host, whereas the conversion test
 * launches a new application for each case, because device and settings are fixed at launch.
 */
#include "tillerkit/app/ViewController.h"

#include <gtest/gtest.h>

#include "tillerkit/app/LaunchedApp.h"
#include "tillerkit/base/Diagnostics.h"

namespace {

class ViewControllerTest : public ::testing::Test {
protected:
  // The application is built as a member, before SetUp runs. A fatal failure here makes GoogleTest
  // skip the test body, so the tests can use root() without checking it again.
  void SetUp() override { ASSERT_TRUE(launched.ready()) << launched.error(); }

  LaunchedApp launched{"phone"};
};

TEST_F(ViewControllerTest, TheFirstDeltaAfterActivationOrAResetIsZero) {
  ProbeController* c = activateProbe(launched.root(), 0);
  ProbeView* view = c->probe(0);
  launched.frames(3);
  ASSERT_EQ(view->deltas.size(), 3u);
  EXPECT_EQ(view->deltas[0], 0.0f);
  EXPECT_FLOAT_EQ(view->deltas[1], 1.0f / 60);
  launched.wait(0.5);
  c->resetLastTime();
  launched.frames(2);
  // Three deltas exist already, so indexes 3 and 4 belong to the two frames after the reset. The
  // half second waited before it must not show up in either.
  EXPECT_EQ(view->deltas[3], 0.0f);
  EXPECT_FLOAT_EQ(view->deltas[4], 1.0f / 60);
}

// The measure changes on the first frame past 0.1 s: 7 frames of 1/60 s.
TEST_F(ViewControllerTest, FrameRateIsRenewedOnceMoreThanATenthOfASecondAccumulated) {
  ProbeController* c = activateProbe(launched.root(), 0);
  launched.frames(7);  // deltas 0 and six of 1/60 s: 0.1 s, not more
  EXPECT_EQ(c->frameRate(), 0.0f);
  launched.frames(1);
  // The first frame adds to the frame count but has a zero delta, so eight frames are divided by
  // 7/60 s. That gives about 68.6, not 60.
  EXPECT_NEAR(c->frameRate(), 8 / (7.0 / 60), 0.01);
}

TEST_F(ViewControllerTest, APausedControllerShowsItsViewAgainWhenTheChildDeactivates) {
  ProbeController* parent = activateProbe(launched.root(), 0);
  parent->addProbeView(2);
  // The pause below needs a visible view to hide and remember: the active id goes from 2 to -1 and
  // must come back as 2.
  parent->showView(2);
  ProbeController* child = activateProbe(*parent, 0);
  EXPECT_EQ(parent->controllerState(), CONTROLLER_PAUSED);
  EXPECT_EQ(parent->activeViewID(), -1);
  EXPECT_EQ(launched.root().getCurrentController(), child);

  child->deactivate();
  EXPECT_EQ(child->controllerState(), CONTROLLER_ACTIVE);  // only requested
  launched.frames(1);
  EXPECT_EQ(child->controllerState(), CONTROLLER_INACTIVE);
  EXPECT_EQ(parent->controllerState(), CONTROLLER_ACTIVE);
  EXPECT_EQ(parent->activeViewID(), 2);
  EXPECT_EQ(parent->activeChildID(), -1);
  EXPECT_EQ(launched.root().getCurrentController(), parent);

  // Paused with no view shown: the view remembered from the last pause comes back.
  parent->hideActiveView();
  // This child is asked to deactivate before any frame has run with it, and one frame is still
  // enough to bring the parent's view back.
  activateProbe(*parent, 1)->deactivate();
  launched.frames(1);
  EXPECT_EQ(parent->activeViewID(), 2);
}

TEST_F(ViewControllerTest, ViewsAndChildrenByIdReportMisuse) {
  Ref<ProbeController> c = create<ProbeController>(&launched.root());
  AssertionCapture capture;
  c->addProbeView(1);
  c->addProbeView(1);  // taken: reported, replaced
  c->deleteView(5);    // nothing there
  c->showView(1);      // not active
  // Showing a view on the inactive controller is reported, yet view 1 still becomes the active
  // one.
  EXPECT_EQ(c->activeView(), c->getView(1));
  EXPECT_EQ(c->activeChild(), nullptr);
  // The capture also covers the two reads above, so one assertion more or less in any of these
  // calls fails here.
  EXPECT_EQ(capture.messages(), (std::vector<std::string>(4, "Assert")));
}

// A canvas point in points becomes a game point: doubled when the screen was
// doubled, then turned for the orientation.
TEST(ViewControllerTouchConversion, PerOrientationAndScreenDoubling) {
  // The input is always (10, 20). The phone rows fit a 320 by 480 screen: upside down gives 320 -
  // 10 and 480 - 20, landscape left 480 - 20 and 10, landscape right 20 and 320 - 10. Doubling
  // comes before turning: (20, 40) on a width of 640 becomes (40, 640 - 20) in landscape right.
  const struct {
    const char* device;
    bool retina;
    bool retinaIPad;
    int orientation;
    Vector expected;
  } cases[] = {
      {"phone", false, false, ORIENTATION_PORTRAIT, {10, 20}},
      {"phone", false, false, ORIENTATION_PORTRAIT_UPSIDE_DOWN, {310, 460}},
      {"phone", false, false, ORIENTATION_LANDSCAPE_LEFT, {460, 10}},
      {"phone", false, false, ORIENTATION_LANDSCAPE_RIGHT, {20, 310}},
      {"retina", true, false, ORIENTATION_PORTRAIT, {20, 40}},
      {"retina", true, false, ORIENTATION_LANDSCAPE_RIGHT, {40, 620}},
      {"retina", false, false, ORIENTATION_PORTRAIT, {10, 20}},
      // The screen was not doubled, so neither are the touches.
      {"retina", false, true, ORIENTATION_PORTRAIT, {10, 20}},
      {"retina-tablet", true, false, ORIENTATION_PORTRAIT, {10, 20}},
      {"retina-tablet", true, true, ORIENTATION_PORTRAIT, {20, 40}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.device) + " orientation " + std::to_string(c.orientation) +
                 (c.retina ? " retina" : "") + (c.retinaIPad ? " retina-ipad" : ""));
    LaunchedApp launched(
        c.device, create<TestApplication>(
                      std::vector{SettingsDefault::ofBool(SETTING_RETINA, c.retina),
                                  SettingsDefault::ofBool(SETTING_RETINA_IPAD, c.retinaIPad),
                                  SettingsDefault::ofInt(SETTING_ORIENTATION, c.orientation)}));
    // A failed launch returns from the test and leaves out the remaining cases, while a wrong
    // conversion only marks its own case.
    ASSERT_TRUE(launched.ready()) << launched.error();
    EXPECT_EQ(launched.root().convertTouchForLandscape(Vector{10, 20}), c.expected);
  }
}

class TouchRoutingTest : public ViewControllerTest {
protected:
  void SetUp() override {
    // The launch check has to come first. No frame is run after activating the probe, and touches
    // reach its view all the same.
    ViewControllerTest::SetUp();
    view = activateProbe(launched.root(), 0)->probe(0);
  }

  // The window's touches, in device pixels (the phone's are points).
  void down(int slot, float x, float y) { launched.host().touchBegan(slot, x, y); }
  void move(int slot, float x, float y) { launched.host().touchMoved(slot, x, y); }
  void up(int slot, float x, float y) { launched.host().touchEnded(slot, x, y); }

  // Joins the recorded kinds so that a whole sequence compares as one string: d for a touch that
  // began, m for a move, u for an end or a cancel.
  std::string kinds() const {
    std::string s;
    for (const auto& t : view->touches) {
      s += t.kind;
    }
    return s;
  }

  ProbeView* view = nullptr;
};

TEST_F(TouchRoutingTest, OneTouchIsFollowedAndASecondFingerIsIgnored) {
  down(0, 10, 20);
  down(1, 100, 100);  // ignored
  move(1, 110, 110);
  up(1, 110, 110);  // does not end the first
  move(0, 12, 22);
  up(0, 14, 24);
  EXPECT_EQ(kinds(), "dmu");
  // The last position must be the first finger's (14, 24), not the (110, 110) where the second
  // finger was lifted earlier.
  EXPECT_EQ(view->touches.back().x, 14);
  EXPECT_EQ(view->touches.back().y, 24);
}

TEST_F(TouchRoutingTest, ALoneTouchDownReplacesAFollowedTouchThatNeverEnded) {
  ViewController* c = launched.root().getCurrentController();
  // Builds an event that lists a single touch. The controller is called directly because the
  // second touch must begin alone in its event although the first one never ended.
  const auto alone = [](int slot, float x) {
    const Touch t{slot, {x, x}, {x, x}, TOUCH_PHASE_BEGAN, 1};
    return std::pair<TouchSet, TouchEvent>{{t}, TouchEvent{{t}}};
  };
  auto [touches3, event3] = alone(3, 5);
  auto [touches4, event4] = alone(4, 7);
  c->touchesBeganWithEvent(touches3, event3);
  c->touchesBeganWithEvent(touches4, event4);
  // The touches still carry the began phase here, so the recorded u comes from the handler that is
  // called, not from the phase.
  c->touchesEndedWithEvent(touches3, event3);  // forgotten
  c->touchesEndedWithEvent(touches4, event4);
  EXPECT_EQ(kinds(), "ddu");
  EXPECT_EQ(view->touches.back().x, 7);
}

TEST_F(TouchRoutingTest, SuspensionDropsTouchesButNotCancels) {
  down(0, 10, 20);
  launched.root().suspend();
  launched.host().touchCancelled(0, 10, 20);
  down(1, 30, 30);
  up(1, 30, 30);
  // The cancel gets through while suspended and is recorded as u, so the view sees the end of the
  // touch it was following. The touch of slot 1 leaves no trace.
  EXPECT_EQ(kinds(), "du");
  launched.root().resume();
  down(1, 30, 30);
  EXPECT_EQ(kinds(), "dud");
}

}  // namespace
