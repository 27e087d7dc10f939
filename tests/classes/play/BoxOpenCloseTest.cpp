#include "classes/play/BoxOpenClose.h"

#include <gtest/gtest.h>

#include "classes/play/BoxOpenCloseDelegate.h"
#include "classes/widgets/MenuArtFixture.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/TimerQueue.h"

namespace {

struct ClosingCounter : BoxOpenCloseDelegate {
  void boxClosed() override { ++closed; }
  bool boxCloseHandled() const override { return handled; }
  int closed = 0;
  bool handled = false;
};

// The box of the first box's levels on the phone. Frames of 1/8 s; the
// platform's timer runs on the same clock, after each frame.
class BoxOpenCloseTest : public ::testing::Test {
protected:
  explicit BoxOpenCloseTest(const char* profile = "phone") : art(profile) {
    const int pack[] = {8, 228, 229, 230, 236, 318, 390, RESOURCE_PACK_END};
    art.resources().initLoading();
    art.resources().loadPack(pack);
    art.resources().loadImmediately();
    TimerQueue::shared().setClock(&clock);
    box = create<BoxOpenClose>(nullptr);
    box->setDelegate(&delegate);
    box->setRandom(&random);
  }
  ~BoxOpenCloseTest() override {
    box = nullptr;
    TimerQueue::shared().setClock(nullptr);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      box->update(0.125f);
      clock.advance(0.125);
      TimerQueue::shared().runDue();
    }
  }
  int pieces() { return box->openCloseAnims() ? box->openCloseAnims()->childsCount() : 0; }
  BaseElement* leftHalf() { return box->openCloseAnims()->getChild(3); }

  MenuArtScope art;
  ManualClock clock;
  Random random{3};
  ClosingCounter delegate;
  Ref<BoxOpenClose> box;
};

// The halves unfold from the sides over 0.5 s; then the delegate hears of
// the closed box once and a three-star win gets its confetti. The closed
// cover and the panel stay.
TEST_F(BoxOpenCloseTest, AWonLevelClosesTheBoxInHalfASecond) {
  box->result()->shouldShowConfetti = true;
  EXPECT_FALSE(box->levelWon(false));
  EXPECT_EQ(pieces(), 5) << "shade, two edges, two halves";
  frames(2);
  EXPECT_NEAR(leftHalf()->scaleX, 0.5f, 1e-4f);
  EXPECT_EQ(delegate.closed, 0);
  frames(1);
  EXPECT_EQ(delegate.closed, 0);
  frames(1);
  EXPECT_EQ(delegate.closed, 1) << "told when the frame that ends the closing is over";
  EXPECT_EQ(box->result()->confettiAnims->childsCount(), LevelResultPanel::CONFETTI_PIECES);
  frames(20);
  EXPECT_EQ(delegate.closed, 1);
  EXPECT_EQ(pieces(), 5);
  EXPECT_TRUE(box->result()->isEnabled());
}

// A win already handled by a button is not reported again; the confetti
// still comes.
TEST_F(BoxOpenCloseTest, AHandledWinIsNotReportedAgain) {
  delegate.handled = true;
  box->result()->shouldShowConfetti = true;
  box->levelWon(true);
  frames(6);
  EXPECT_EQ(delegate.closed, 0);
  EXPECT_EQ(box->result()->confettiAnims->childsCount(), LevelResultPanel::CONFETTI_PIECES);
}

// Opening: the first level's opening shows the ribbon's strips, a further
// one does not. The shown panel fades out and goes with its confetti when
// the opening ends, and so does the cover.
TEST_F(BoxOpenCloseTest, OpeningTakesThePanelAndTheCoverAway) {
  box->levelFirstStart();
  EXPECT_EQ(pieces(), 7);
  box->result()->shouldShowConfetti = true;
  box->levelWon(false);
  frames(5);
  ASSERT_GT(box->result()->confettiAnims->childsCount(), 0);
  box->levelStart();
  EXPECT_EQ(pieces(), 5);
  EXPECT_EQ(box->boxAnim(), BOX_ANIM_START);
  frames(3);
  EXPECT_TRUE(box->result()->isEnabled());
  EXPECT_LT(box->result()->color.a, 1);
  frames(1);
  EXPECT_FALSE(box->result()->isEnabled());
  EXPECT_EQ(box->result()->confettiAnims->childsCount(), 0);
  EXPECT_EQ(box->openCloseAnims(), nullptr);
}

// A new transition cuts a running one off: only the second reports its end.
TEST_F(BoxOpenCloseTest, ASecondTransitionReplacesTheFirst) {
  box->levelWon(false);
  frames(2);
  box->levelLost();
  frames(6);
  EXPECT_EQ(delegate.closed, 0);
  EXPECT_EQ(pieces(), 5) << "the lost level's cover stays closed";
}

class TallBoxOpenCloseTest : public BoxOpenCloseTest {
protected:
  TallBoxOpenCloseTest() : BoxOpenCloseTest("tall") {}
};

// On the tall phone screen the transition is stretched to its height and
// raised; the halves and the edges sit 88 lower, the edges' heights are
// stretched too.
TEST_F(TallBoxOpenCloseTest, TheBoxFillsTheTallScreen) {
  box->levelWon(false);
  BaseElement* anims = box->openCloseAnims();
  EXPECT_FLOAT_EQ(anims->scaleY, 1136.0f / 960.0f);
  EXPECT_FLOAT_EQ(anims->translateY, -88);
  EXPECT_FLOAT_EQ(leftHalf()->y, 88);
  BaseElement* leftEdge = anims->getChild(1);
  EXPECT_FLOAT_EQ(leftEdge->y, 88);
  EXPECT_FLOAT_EQ(leftEdge->scaleY, 1136.0f / 960.0f) << "closing starts flat";
  EXPECT_FLOAT_EQ(anims->getChild(0)->y, 0) << "the shade is not moved";
}

}  // namespace
