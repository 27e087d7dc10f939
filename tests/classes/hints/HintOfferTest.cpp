// What a restart calls for: nothing, the hint button's shine, or once per
// run the hint popup.

#include "../level/GameSceneFixture.h"
#include "classes/hints/HintOffer.h"
#include "classes/progress/KVBPreferences.h"
#include "tillerkit/base/Diagnostics.h"

namespace {

constexpr HintPopupType NONE = HINT_POPUP_NONE;
constexpr HintPopupType SHINE = HINT_POPUP_SHINE;
constexpr HintPopupType PROMOTION = HINT_POPUP_PROMOTION;

class HintOfferTest : public GameSceneTest {
protected:
  void SetUp() override { launchScene(); }

  // Restarts one level several times and collects the answers in order. The counts stay in the
  // offer, so a second call for the same level carries on from the first.
  static std::vector<HintPopupType> restarts(HintOffer& offer, int times, int box = 0,
                                             int level = 0) {
    std::vector<HintPopupType> answers;
    for (int i = 0; i < times; ++i) answers.push_back(offer.notifyRestartedPackLevel(box, level));
    return answers;
  }
  // The mark lives in the preferences, not in the offer, so it outlasts the HintOffer that set it.
  static bool considered() { return Preferences::sharedGetBooleanForKey("PREFS_FREE_HINTS_GIFT"); }
};

// Each HintOffer plays one run of the program. Every third restart of a level gets an answer. In
// the first run that is the shine; in the second, with the mark set, restart 3 gets the popup and
// restarts 6 and 9 the shine again.
TEST_F(HintOfferTest, TheFirstRunOnlyMarksTheOfferAndTheNextMakesIt) {
  HintOffer firstRun;
  EXPECT_EQ(restarts(firstRun, 6), (std::vector{NONE, NONE, SHINE, NONE, NONE, SHINE}));
  EXPECT_TRUE(considered());
  EXPECT_EQ(restarts(firstRun, 3, 0, 1), (std::vector{NONE, NONE, SHINE}))
      << "nothing more in this run";
  HintOffer secondRun;
  EXPECT_EQ(restarts(secondRun, 9),
            (std::vector{NONE, NONE, PROMOTION, NONE, NONE, SHINE, NONE, NONE, SHINE}));
  EXPECT_EQ(restarts(secondRun, 3, 0, 1), (std::vector{NONE, NONE, SHINE})) << "once per run";
}

TEST_F(HintOfferTest, ALevelWithThreeStarsOnlyShines) {
  // With the mark already set the popup would be due, so only the three stars can hold it back.
  Preferences::sharedSetBooleanForKey(true, "PREFS_FREE_HINTS_GIFT");
  KVBPreferences::setStarsForPackLevel(3, 2, 7);
  HintOffer offer;
  EXPECT_EQ(restarts(offer, 6, 2, 7), (std::vector{NONE, NONE, SHINE, NONE, NONE, SHINE}));
  EXPECT_EQ(restarts(offer, 3, 2, 8), (std::vector{NONE, NONE, PROMOTION}))
      << "the next level still offers it";
}

TEST_F(HintOfferTest, EachLevelCountsItsOwnRestarts) {
  HintOffer offer;
  restarts(offer, 2, 4, 4);
  restarts(offer, 1, 4, 5);
  EXPECT_EQ(offer.restarts(4, 4), 2);
  EXPECT_EQ(offer.restarts(4, 5), 1);
  EXPECT_EQ(offer.restarts(16, 24), 0);
}

TEST_F(HintOfferTest, ALevelOutsideTheBoxesIsReportedAndCallsForNothing) {
  HintOffer offer;
  AssertionCapture reports;
  for (auto [box, level] : {std::pair{17, 0}, {0, 25}, {-1, 3}, {2, -1}}) {
    EXPECT_EQ(restarts(offer, 3, box, level), (std::vector{NONE, NONE, NONE}))
        << box << "-" << level;
    EXPECT_EQ(offer.restarts(box, level), 0);
  }
  // Four places restarted three times make 12 reports, so merely asking for the count adds none.
  EXPECT_EQ(reports.count(), 12);
}

}  // namespace
