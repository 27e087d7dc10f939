#include "tillerkit/app/RootController.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/gl/GLBackend.h"
#include "support/GLTestContext.h"
#include "tillerkit/app/LaunchedApp.h"
#include "tillerkit/base/Diagnostics.h"

namespace {

constexpr RGBAColor kRed{1, 0, 0, 1};
constexpr RGBAColor kBlue{0, 0, 1, 1};

class RootControllerTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(launched.ready()) << launched.error(); }

  RootController& root() { return launched.root(); }

  LaunchedApp launched{"phone"};
};

// The frame in which the request is made still updates the controller; the
// next frame updates it, then deactivates it.
TEST_F(RootControllerTest, DeactivationHappensInTheNextFrameAfterItsUpdate) {
  ProbeController* parent = activateProbe(root(), 0);
  ProbeController* child = activateProbe(*parent, 0);
  launched.frames(1);
  child->deactivate();
  child->deactivate();  // twice: still one controller goes
  EXPECT_EQ(child->controllerState(), CONTROLLER_ACTIVE);
  launched.frames(1);
  EXPECT_EQ(child->probe(0)->deltas.size(), 2u);
  EXPECT_EQ(child->controllerState(), CONTROLLER_INACTIVE);
  EXPECT_EQ(parent->controllerState(), CONTROLLER_ACTIVE);
  EXPECT_EQ(root().getCurrentController(), parent);
  launched.frames(1);
  EXPECT_EQ(parent->controllerState(), CONTROLLER_ACTIVE);
  EXPECT_EQ(parent->probe(0)->deltas.size(), 1u);
}

TEST_F(RootControllerTest, TheFirstDeltaAfterResumeIsZero) {
  ProbeView* view = activateProbe(root(), 0)->probe(0);
  launched.frames(2);
  root().suspend();
  launched.frames(5);
  EXPECT_EQ(view->deltas.size(), 2u);
  root().resume();
  launched.frames(2);
  ASSERT_EQ(view->deltas.size(), 4u);
  EXPECT_EQ(view->deltas[2], 0.0f);
  EXPECT_FLOAT_EQ(view->deltas[3], 1.0f / 60);
}

TEST_F(RootControllerTest, AnErrorInUpdateSkipsThatFramesDrawing) {
  ProbeView* view = activateProbe(root(), 0, kBlue)->probe(0);
  launched.frames(1);
  view->throwInUpdate = true;
  launched.frames(1);
  EXPECT_EQ(view->draws, 1);
  view->throwInUpdate = false;
  launched.frames(1);
  EXPECT_EQ(view->draws, 2);
}

// A view that leaves matrices pushed and state on when its drawing fails.
class FailingView : public View {
public:
  void draw() override {
    gl().pushMatrix();
    gl().pushMatrix();
    gl().translatef(100, 0, 0);
    gl().enable(GL_TEXTURE_2D);
    gl().enable(GL_BLEND);
    gl().enableClientState(GL_COLOR_ARRAY);
    if (fail) {
      throw std::runtime_error("draw failed");
    }
    gl().popMatrix();
    gl().popMatrix();
    gl().disableClientState(GL_COLOR_ARRAY);
    View::draw();
  }
  bool fail = true;
};

TEST_F(RootControllerTest, AFrameEndedByAnErrorLeavesTheDrawingStateAsFound) {
  ProbeController* c = activateProbe(root(), 0, kBlue);
  Ref<FailingView> failing = create<FailingView>();
  c->addViewWithID(failing, 1);
  c->showView(1);
  launched.frames(1);
  GLint depth = 0;
  GLint framebuffer = 0;
  gl().getIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  gl().getIntegerv(GL_FRAMEBUFFER_BINDING_OES, &framebuffer);
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(static_cast<GLuint>(framebuffer), launched.canvas().viewFramebuffer());
  EXPECT_FALSE(gl().isEnabled(GL_TEXTURE_2D));
  EXPECT_FALSE(gl().isEnabled(GL_BLEND));
  EXPECT_FALSE(gl().isEnabled(GL_COLOR_ARRAY));
  EXPECT_TRUE(gl().isEnabled(GL_VERTEX_ARRAY));

  // The next frames draw where they should: the blue view fills the screen.
  c->showView(0);
  launched.frames(1);
  EXPECT_TRUE(near(pixelAt(launched.pixels(), 5, 5), Rgba{0, 0, 255, 255}));
}

TEST(RootControllerOwnLoop, WithoutTheFrameTimerFramesFollowEachTurnOfTheRunLoop) {
  LaunchedApp launched(
      "phone",
      create<TestApplication>(std::vector{SettingsDefault::ofBool(SETTING_TIMER_LOOP, false)}), 5);
  ASSERT_TRUE(launched.ready()) << launched.error();
  ProbeView* view = activateProbe(launched.root(), 0)->probe(0);
  launched.frames(1);  // the timer's first tick starts the loop, which runs to the end
  EXPECT_TRUE(launched.host().shouldStop());
  ASSERT_EQ(view->deltas.size(), 4u);
  EXPECT_FLOAT_EQ(view->deltas[3], 1.0f / 60);
}

// --- Transitions on real pixels -------------------------------------------------------

constexpr Rgba kRedPixel{255, 0, 0, 255};
constexpr Rgba kGreenPixel{0, 255, 0, 255};
constexpr Rgba kBluePixel{0, 0, 255, 255};
constexpr Rgba kBlackPixel{0, 0, 0, 255};
constexpr Rgba kWhitePixel{255, 255, 255, 255};

// On the 320 x 480 phone: a red screen (view 0) changes to a blue one
// (view 1) with the transition kind set.
struct Transition {
  explicit Transition(int kind) {
    controller = activateProbe(launched.root(), 0, kRed);
    blue = controller->addProbeView(1, kBlue);
    launched.root().setViewTransition(kind);
    launched.frames(1);
  }
  void show() { controller->showView(1); }
  Rgba at(int x, int y) { return pixelAt(launched.pixels(), x, y); }

  LaunchedApp launched{"phone"};
  ProbeController* controller = nullptr;
  ProbeView* blue = nullptr;
};

// 0.15 s after the show, then at the end.
TEST(TransitionTest, EachKindAtItsMidpointAndEnd) {
  const struct {
    int kind;
    int x1, y1;
    Rgba at1;
    int x2, y2;
    Rgba at2;
  } cases[] = {
      {TRANSITION_SLIDE_LEFT, 159, 240, kRedPixel, 160, 240, kBluePixel},
      {TRANSITION_SLIDE_RIGHT, 159, 240, kBluePixel, 160, 240, kRedPixel},
      {TRANSITION_SLIDE_UP, 160, 239, kRedPixel, 160, 240, kBluePixel},
      {TRANSITION_SLIDE_DOWN, 160, 239, kBluePixel, 160, 240, kRedPixel},
      {TRANSITION_FADE_BLACK, 10, 10, kBlackPixel, 300, 470, kBlackPixel},
      {TRANSITION_FADE_WHITE, 10, 10, kWhitePixel, 300, 470, kWhitePixel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    Transition t(c.kind);
    ASSERT_TRUE(t.launched.ready()) << t.launched.error();
    t.show();
    t.launched.frames(9);
    EXPECT_TRUE(near(t.at(c.x1, c.y1), c.at1, 8));
    EXPECT_TRUE(near(t.at(c.x2, c.y2), c.at2, 8));

    int frames = 0;
    while (t.launched.root().isTransitionRunning() && frames < 60) {
      t.launched.frames(1);
      ++frames;
    }
    EXPECT_EQ(frames, 9);  // the first frame past 0.3 s ends it
    EXPECT_EQ(t.blue->draws, 1);  // its capture at the show
    EXPECT_TRUE(t.blue->deltas.empty());
    for (auto [x, y] : {std::pair{1, 1}, {160, 240}, {318, 478}}) {
      EXPECT_TRUE(near(t.at(x, y), kBluePixel, 8)) << x << "," << y;
    }
    t.launched.frames(1);
    EXPECT_EQ(t.blue->draws, 2);
    EXPECT_EQ(t.blue->deltas.size(), 1u);
  }
}

// The captures are made for a view change and freed when its transition
// ends; the next change makes them again. A fade lets the old screen go at
// its midpoint, where it stops showing.
TEST(TransitionTest, TheScreenCapturesLiveOnlyThroughTheirTransition) {
  Transition t(TRANSITION_FADE_BLACK);
  ASSERT_TRUE(t.launched.ready()) << t.launched.error();
  RootController& root = t.launched.root();
  EXPECT_EQ(root.heldScreenImages(), 0);
  for (auto [view, pixel] : {std::pair{1, kBluePixel}, {0, kRedPixel}}) {
    t.controller->showView(view);
    EXPECT_EQ(root.heldScreenImages(), 2);
    t.launched.frames(9);
    EXPECT_TRUE(near(t.at(160, 240), kBlackPixel, 8));
    EXPECT_EQ(root.heldScreenImages(), 1);
    t.launched.frames(10);
    EXPECT_FALSE(root.isTransitionRunning());
    EXPECT_EQ(root.heldScreenImages(), 0);
    EXPECT_TRUE(near(t.at(160, 240), pixel, 8)) << view;
  }
  t.controller->showView(1);
  root.setViewTransition(TRANSITION_NONE);
  EXPECT_EQ(root.heldScreenImages(), 0);
}

// Captures made ahead (two at most) are those the next transition takes:
// it shows the same pictures with no more held, and they go at its end.
TEST(TransitionTest, CapturesMadeAheadAreTakenByTheNextTransition) {
  Transition t(TRANSITION_SLIDE_LEFT);
  ASSERT_TRUE(t.launched.ready()) << t.launched.error();
  RootController& root = t.launched.root();
  for (int i = 0; i < 3; ++i) root.prepareScreenImage();
  EXPECT_EQ(root.heldScreenImages(), 2);
  t.show();
  EXPECT_EQ(root.heldScreenImages(), 2);
  t.launched.frames(9);
  EXPECT_TRUE(near(t.at(159, 240), kRedPixel, 8));
  EXPECT_TRUE(near(t.at(160, 240), kBluePixel, 8));
  t.launched.frames(10);
  EXPECT_FALSE(root.isTransitionRunning());
  EXPECT_EQ(root.heldScreenImages(), 0);
}

// The fade's drawing set up ahead (from a capture made ahead) draws nothing
// on the screen and leaves the drawing state as it found it.
TEST(TransitionTest, TheFadesDrawingSetUpAheadShowsNothingAndKeepsTheState) {
  Transition t(TRANSITION_FADE_BLACK);
  ASSERT_TRUE(t.launched.ready()) << t.launched.error();
  RootController& root = t.launched.root();
  root.prepareScreenImage();
  gl().enable(GL_BLEND);
  gl().disable(GL_TEXTURE_2D);
  gl().bindTexture(GL_TEXTURE_2D, 0);
  root.prepareFadeDrawing();
  for (auto [x, y] : {std::pair{1, 1}, {160, 240}, {318, 478}}) {
    EXPECT_TRUE(near(t.at(x, y), kRedPixel, 8)) << x << "," << y;
  }
  EXPECT_TRUE(gl().isEnabled(GL_BLEND));
  EXPECT_FALSE(gl().isEnabled(GL_TEXTURE_2D));
  GLint bound = -1;
  gl().getIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(bound, 0);
  GLint mode = 0;
  gl().getTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
  EXPECT_EQ(mode, GL_MODULATE);
}

// A drawing rehearsed in a capture made ahead shows neither on the screen
// nor in the transition that takes the capture, and leaves blending and
// texturing as it found them.
TEST(TransitionTest, ADrawingRehearsedInACaptureMadeAheadShowsNowhere) {
  Transition t(TRANSITION_SLIDE_LEFT);
  ASSERT_TRUE(t.launched.ready()) << t.launched.error();
  RootController& root = t.launched.root();
  root.prepareScreenImage();
  root.prepareScreenImage();
  Ref<ProbeView> green = create<ProbeView>(RGBAColor{0, 1, 0, 1});
  gl().enable(GL_BLEND);
  gl().disable(GL_TEXTURE_2D);
  root.prepareCaptureDrawing(green.get());
  EXPECT_TRUE(near(t.at(160, 240), kRedPixel, 8));
  EXPECT_TRUE(gl().isEnabled(GL_BLEND));
  EXPECT_FALSE(gl().isEnabled(GL_TEXTURE_2D));
  t.show();
  t.launched.frames(9);
  EXPECT_TRUE(near(t.at(159, 240), kRedPixel, 8));
  EXPECT_TRUE(near(t.at(160, 240), kBluePixel, 8));
}

// The new screen shows as it was when it was shown: what its controller
// adds afterwards (a popup of its activation) comes in after the fade. An
// old screen hidden while no kind was set was not captured: the fade's
// first half is black, and the veil lifts off the new screen as the time
// passes (share 2 - 2t of black over it).
TEST(TransitionTest, AFadeShowsTheNewScreenAsShownAndStartsFromBlackWithoutAnOldOne) {
  Transition t(TRANSITION_NONE);
  ASSERT_TRUE(t.launched.ready()) << t.launched.error();
  t.controller->hideActiveView();
  t.launched.root().setViewTransition(TRANSITION_FADE_BLACK);
  t.show();
  Ref<RectangleElement> popup = create<RectangleElement>();
  popup->width = 320;
  popup->height = 480;
  popup->color = RGBAColor{0, 1, 0, 1};
  t.blue->addChild(popup);
  std::vector<Rgba> frames;
  while (t.launched.root().isTransitionRunning() && frames.size() < 60) {
    t.launched.frames(1);
    frames.push_back(t.at(160, 240));
  }
  ASSERT_EQ(frames.size(), 18u);  // p = k / 18 in the k-th frame after the show
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const double k = static_cast<double>(i + 1);
    const double share = k < 9 ? 1.0 : std::max(0.0, 2.0 - 2.0 * k / 18);
    const auto blue = static_cast<std::uint8_t>(std::lround(255 * (1 - share)));
    EXPECT_TRUE(near(frames[i], Rgba{0, 0, blue, 255}, 8)) << "frame " << k;
  }
  t.launched.frames(1);
  EXPECT_TRUE(near(t.at(160, 240), kGreenPixel, 8));
}

// A sixth of the way (3 of the fade's 18 frames) the veil's colour has a
// third of the old screen's place: red mixed with black or with white.
TEST(TransitionTest, AFadeMixesTheOldScreenWithItsColourOnTheWay) {
  const struct {
    int kind;
    Rgba expected;
  } cases[] = {
      {TRANSITION_FADE_BLACK, Rgba{170, 0, 0, 255}},
      {TRANSITION_FADE_WHITE, Rgba{255, 85, 85, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    Transition t(c.kind);
    ASSERT_TRUE(t.launched.ready()) << t.launched.error();
    t.show();
    t.launched.frames(3);
    EXPECT_TRUE(near(t.at(160, 240), c.expected, 12));
  }
}

TEST(TransitionTest, CrossfadeMixesBothScreensOnTheWay) {
  Transition t(TRANSITION_CROSSFADE);
  ASSERT_TRUE(t.launched.ready()) << t.launched.error();
  t.show();
  t.launched.frames(9);
  const Rgba mid = t.at(160, 240);
  EXPECT_GT(mid.r, 40);
  EXPECT_LT(mid.r, 215);
  EXPECT_GT(mid.b, 40);
  EXPECT_LT(mid.b, 215);
  t.launched.frames(10);
  EXPECT_FALSE(t.launched.root().isTransitionRunning());
  EXPECT_TRUE(near(t.at(160, 240), kBluePixel, 8));
}

// With drawing off, frames update the views and draw nothing, and a
// transition still ends on the frame it would have; the next drawn frame
// shows the new screen.
TEST(TransitionTest, UndrawnFramesUpdateAndEndTheTransitionOnTime) {
  Transition t(TRANSITION_FADE_BLACK);
  ASSERT_TRUE(t.launched.ready()) << t.launched.error();
  RootController& root = t.launched.root();
  root.setDrawing(false);
  ProbeView* red = t.controller->probe(0);
  const int redDraws = red->draws;
  t.launched.frames(2);
  EXPECT_EQ(red->draws, redDraws);
  EXPECT_EQ(red->deltas.size(), 3u);
  t.show();
  t.launched.frames(17);
  EXPECT_TRUE(root.isTransitionRunning());
  t.launched.frames(1);  // the first frame past 0.3 s
  EXPECT_FALSE(root.isTransitionRunning());
  EXPECT_EQ(root.heldScreenImages(), 0);
  EXPECT_EQ(t.blue->draws, 1);  // only its capture at the show
  root.setDrawing(true);
  t.launched.frames(1);
  EXPECT_EQ(t.blue->draws, 2);
  EXPECT_TRUE(near(t.at(160, 240), kBluePixel, 8));
}

// Halfway up, the top of the screen shows the old screen's lower half.
TEST(TransitionTest, CapturedScreensAreUpright) {
  Transition t(TRANSITION_SLIDE_UP);
  ASSERT_TRUE(t.launched.ready()) << t.launched.error();
  Ref<RectangleElement> lower = create<RectangleElement>();
  lower->width = 320;
  lower->height = 240;
  lower->y = 240;
  lower->color = RGBAColor{0, 1, 0, 1};
  t.controller->getView(0)->addChild(lower);
  t.launched.frames(1);
  t.show();
  t.launched.frames(9);
  EXPECT_TRUE(near(t.at(160, 100), kGreenPixel, 8));
  EXPECT_TRUE(near(t.at(160, 300), kBluePixel, 8));
}

TEST_F(RootControllerTest, TransitionKindsOutOfRangeAreReportedAndKept) {
  AssertionCapture capture;
  root().setViewTransition(9);
  EXPECT_EQ(root().viewTransition(), 9);
  EXPECT_EQ(capture.count(), 1);
  root().setViewTransition(TRANSITION_NONE);
  EXPECT_EQ(capture.count(), 1);
}

}  // namespace
