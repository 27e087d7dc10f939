/*
 * Checks how popups take touches, open, close, report their end and look when drawn over a screen.
 * In the main fixture a button fills the screen below a popup that has a button of its own, and
 * each has its own recorder, so the recorded ids tell who received a tap. Animations advance only
 * by the seconds given to update(), which lets the tests stop exactly at key times. The last two
 * tests build their own popups, one outside any tree and one drawn through GL.
 */
#include "classes/popups/Popup.h"

#include <gtest/gtest.h>

#include <vector>

#include "classes/popups/BluePopup.h"
#include "classes/popups/PopupPanel.h"
#include "classes/widgets/ElementTree.h"
#include "classes/widgets/MenuArtFixture.h"
#include "classes/widgets/MenuButtons.h"
#include "support/GLTestContext.h"
#include "support/ScopedScreen.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/visual/MenuView.h"
#include "tillerkit/visual/RectangleElement.h"

namespace {

class Presses : public ButtonDelegate {
public:
  void onButtonPressed(int buttonID) override { ids.push_back(buttonID); }
  std::vector<int> ids;
};

class Finishes : public BluePopupDelegate {
public:
  void popupDidFinish(BluePopup* popup) override {
    finished.push_back(popup);
    // The parent is sampled during the call because the popup leaves the tree afterwards, when the
    // order could no longer be seen.
    stillInTree.push_back(popup->parent != nullptr);
  }
  std::vector<BluePopup*> finished;
  std::vector<bool> stillInTree;
};

// A plain element with just a place and a size is enough for buttons that are touched but never
// drawn.
Ref<BaseElement> box(float x, float y, float w, float h) {
  Ref<BaseElement> e = create<BaseElement>();
  e->setPosition({x, y});
  e->setSize({w, h});
  return e;
}

// A 320 x 480 screen with a full-screen button (id 1) under a popup whose
// 80 x 40 button (id 2) sits at (120, 220).
class PopupOverScreen : public ::testing::Test {
protected:
  PopupOverScreen() {
    screen->setSize({320, 480});
    Ref<GenericButton> below =
        create<GenericButton>(box(0, 0, 320, 480).get(), box(0, 0, 320, 480).get(), 1);
    below->setDelegate(&screenPresses);
    screen->addChild(below.get());
    popup->setDelegate(&finishes);
    Ref<GenericButton> inside =
        create<GenericButton>(box(0, 0, 80, 40).get(), box(0, 0, 80, 40).get(), 2);
    inside->setPosition({120, 220});
    inside->setDelegate(&popupPresses);
    popup->addChild(inside.get());
    // The popup goes on top of the full-screen button, so it is offered touches first.
    screen->addChildTopmost(popup.get());
    popup->showPopup();
    layOut(*screen);
  }

  // Declared first so that the screen size is in force when the popup is created, since a popup
  // takes its size from the screen.
  ScopedScreen size{320, 480};
  Ref<BaseElement> screen = create<BaseElement>();
  Ref<BluePopup> popup = create<BluePopup>();
  Presses screenPresses;
  Presses popupPresses;
  Finishes finishes;
};

TEST_F(PopupOverScreen, TapsAnywhereStayWithThePopup) {
  // Only the last point lies on the popup's button, which spans x 120 to 200 and y 220 to 260. The
  // other three lie over the screen's button, and the popup must swallow them.
  for (const Vector& p : {Vector{5, 5}, Vector{40, 100}, Vector{315, 475}, Vector{130, 230}}) {
    EXPECT_TRUE(screen->onTouchDownXY(p.x, p.y));
    EXPECT_TRUE(screen->onTouchMoveXY(p.x, p.y));
    EXPECT_TRUE(screen->onTouchUpXY(p.x, p.y));
  }
  EXPECT_TRUE(screenPresses.ids.empty());
  EXPECT_EQ(popupPresses.ids, std::vector<int>{2}) << "the popup's own button works";
}

TEST_F(PopupOverScreen, ItClosesOnceAndLeavesAfterItsAnimationTakingNoTapsMeanwhile) {
  // The opening takes 0.6 seconds, so the popup is fully open before it is told to close.
  screen->update(0.6f);
  popup->hidePopup();
  tap(*screen, 130, 230);
  EXPECT_TRUE(popupPresses.ids.empty()) << "no taps while closing";
  EXPECT_TRUE(screenPresses.ids.empty());
  // Closing takes 0.3 seconds: at 0.25 the popup is still in the tree and silent, and the next
  // 0.05 completes it.
  screen->update(0.25f);
  EXPECT_TRUE(finishes.finished.empty());
  EXPECT_EQ(popup->parent, screen.get());
  screen->update(0.05f);
  EXPECT_EQ(finishes.finished, std::vector<BluePopup*>{popup.get()});
  EXPECT_EQ(finishes.stillInTree, std::vector<bool>{true}) << "told before it leaves";
  EXPECT_EQ(popup->parent, nullptr);
  // Another second must not bring a second notice.
  screen->update(1);
  EXPECT_EQ(finishes.finished.size(), 1u);
  tap(*screen, 130, 230);
  EXPECT_EQ(screenPresses.ids, std::vector<int>{1}) << "the screen takes taps again";
}

TEST_F(PopupOverScreen, ItOpensSidewaysFromItsCentreLine) {
  // Each pair holds the seconds since the previous key frame and the horizontal scale reached
  // there. The key times are thus 0, 0.3, 0.4 and 0.6 seconds, with the width overshooting to 1.1
  // and dipping to 0.9 before it settles at 1.
  const float atKeyFrames[][2] = {{0, 0}, {0.3f, 1.1f}, {0.1f, 0.9f}, {0.2f, 1}};
  popup->showPopup();
  for (const auto& [after, scaleX] : atKeyFrames) {
    screen->update(after);
    EXPECT_NEAR(popup->scaleX, scaleX, 1e-4f);
    EXPECT_EQ(popup->scaleY, 1);
  }
  popup->hidePopup();
  // Half of the 0.3 second closing has passed, so the width is halfway from 1 to 0.
  screen->update(0.15f);
  EXPECT_NEAR(popup->scaleX, 0.5f, 1e-4f);
}

TEST(Popup, ClosingOutsideATreeIsReportedNotFatal) {
  ScopedScreen size{320, 480};
  Ref<Popup> lone = create<Popup>();
  EXPECT_EQ(lone->width, 320);
  EXPECT_EQ(lone->height, 480);
  lone->hidePopup();
  // Capturing starts after hidePopup(), so the one report counted comes from the end of the
  // animation, when the popup has no parent to leave.
  AssertionCapture reports;
  lone->update(0.3f);
  EXPECT_EQ(reports.count(), 1);
}

// --- Pixels ---------------------------------------------------------------------------

// A menu screen of one colour under a question popup drawn from the game's
// art: the dim halves the screen everywhere from the first frame, and the
// panel shows once the popup has opened.
TEST(PopupPixels, TheDimCoversTheScreenAndThePanelOpensOverIt) {
  GLTestContext context(320, 480);
  ASSERT_TRUE(context.ready()) << context.error();
  MenuArtScope art("phone");
  Presses answers;

  Ref<MenuView> view = create<MenuView>();
  Ref<RectangleElement> ground = create<RectangleElement>();
  ground->setSize({320, 480});
  ground->color = RGBAColor{0.8f, 0.4f, 0.2f, 1};
  view->addChild(ground.get());
  Ref<Popup> popup = create<Popup>();
  popup->addChild(
      createQuestionPanel(330, "Keep your progress in the cloud?",
                          {MenuButtons::createShortButtonWithTextIDDelegate("Yes", 0, &answers),
                           MenuButtons::createShortButtonWithTextIDDelegate("No", 1, &answers)})
          .get());
  view->addChildTopmost(popup.get());
  popup->showPopup();

  // Half of the ground colour: 0.8, 0.4 and 0.2 of 255 are 204, 102 and 51, which halve to 102, 51
  // and 25.5. The tolerance of 2 absorbs the rounding.
  const Rgba dimmed{102, 51, 25, 255};
  auto isDimmed = [&](Rgba p) { return near(p, dimmed, 2); };
  // Drawn before any update, while the popup's horizontal scale is still 0; the dim must cover the
  // whole screen regardless of that scale.
  view->draw();
  RgbaImage first = context.pixels();
  EXPECT_EQ(countPixels(first, isDimmed), 320 * 480) << "the panel has no width yet";

  view->update(0.6f);
  context.clear(0, 0, 0, 1);
  view->draw();
  RgbaImage opened = context.pixels();
  EXPECT_TRUE(isDimmed(pixelAt(opened, 5, 5)));
  EXPECT_TRUE(isDimmed(pixelAt(opened, 315, 475)));
  // Whatever is not the dimmed ground must belong to the panel. The box's edges are inclusive,
  // hence the 1 added to get its width and height, and 330 is the height given to
  // createQuestionPanel().
  const PixelBox panel = boundingBox(opened, [&](Rgba p) { return !isDimmed(p); });
  const float panelWidth = popupPanelWidth();
  EXPECT_NEAR(panel.right - panel.left + 1, panelWidth, 2);
  EXPECT_NEAR(panel.bottom - panel.top + 1, 330, 2);
  EXPECT_NEAR((panel.left + panel.right) / 2.0, 160, 1.5);
  EXPECT_NEAR((panel.top + panel.bottom) / 2.0, 240, 1.5);
}

}  // namespace
