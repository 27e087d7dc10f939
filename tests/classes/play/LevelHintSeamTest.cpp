// The level screen's hints: a recording made through the level controller's
// calls is saved and is the hint the level loads next time.

#include "classes/play/LevelHintSeam.h"

#include <gtest/gtest.h>

#include "../level/GameSceneFixture.h"
#include "classes/hints/HintFolders.h"
#include "classes/hints/HintOffer.h"
#include "classes/hints/HintPopup.h"
#include "classes/level/TouchRecord.h"
#include "tillerkit/core/Preferences.h"

namespace {

class LevelHintSeamTest : public ::testing::Test {
protected:
  HintFolders folders;
};

TEST_F(LevelHintSeamTest, ARecordedSwipeIsTheLevelsHintNextTime) {
  LevelHintSeam hints;
  hints.loadHint(0, 3);
  EXPECT_FALSE(hints.hasProcessedHintFor(0, 3)) << "no hint before one is recorded";

  hints.startRecording(0, 3, false, false);
  hints.addTouch({20, 200}, 0, TOUCH_RECORD_BEGAN, 0.5f);
  hints.addTouch({160, 200}, 0, TOUCH_RECORD_MOVED, 0.55f);
  hints.addTouch({300, 200}, 0, TOUCH_RECORD_ENDED, 0.6f);
  hints.finishRecording();

  LevelHintSeam next;
  next.loadHint(0, 3);
  EXPECT_TRUE(next.hasProcessedHintFor(0, 3));
  EXPECT_FALSE(next.hasProcessedHintFor(0, 4));
  ASSERT_NE(next.records(), nullptr);
  EXPECT_EQ(next.records()->eventsAtTime(0.5f).size(), 1u) << "the swipe is one gesture";
}

class NoChoice : public HintPopupDelegate {
public:
  void useHints() override {}
  void superpowersPopupClosed() override {}
};

class LevelHintSeamOfferTest : public GameSceneTest {
protected:
  void SetUp() override {
    HintOffer::shared().reset();  // restarts earlier tests counted in this process
    launchScene();
  }
  void TearDown() override {
    HintOffer::shared().reset();
    GameSceneTest::TearDown();
  }
};

// Restarts are counted for the whole run: the third restart of a level
// without three stars brings the hint popup (once the offer has been
// considered in an earlier run), which the seam puts over the view.
TEST_F(LevelHintSeamOfferTest, TheThirdRestartBringsThePopupOverTheView) {
  Preferences::sharedSetBooleanForKey(true, "PREFS_FREE_HINTS_GIFT");
  LevelHintSeam hints;
  std::vector<LevelHintSeam::Offer> offers;
  for (int i = 0; i < 3; ++i) offers.push_back(hints.notifyRestarted(4, 9));
  EXPECT_EQ(offers, (std::vector{LevelHintSeam::OFFER_NOTHING, LevelHintSeam::OFFER_NOTHING,
                                 LevelHintSeam::OFFER_POPUP}));

  NoChoice controller;
  Ref<BaseElement> view = create<BaseElement>();
  EXPECT_EQ(hints.showOfferPopup(view.get(), LevelHintSeam::OFFER_SHINE, &controller), nullptr);
  BaseElement* popup = hints.showOfferPopup(view.get(), LevelHintSeam::OFFER_POPUP, &controller);
  auto* hintPopup = dynamic_cast<HintPopup*>(popup);
  ASSERT_NE(hintPopup, nullptr);
  EXPECT_EQ(hintPopup->parent, view.get());
  EXPECT_EQ(hintPopup->gameController, &controller);
}

}  // namespace
