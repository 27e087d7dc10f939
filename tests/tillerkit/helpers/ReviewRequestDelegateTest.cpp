/*
 * Follows the review prompt from the countdown that decides when to ask, through the alert it
 * raises, to the result of each button. The fixture points the global application info, data
 * folder, user defaults and alert presenter at its own values, so an alert lands in a vector and a
 * test presses a button by calling its onDismiss. TearDown undoes this, because that state
 * outlives a single test.
 */
#include "tillerkit/helpers/ReviewRequestDelegate.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "support/TempDir.h"
#include "tillerkit/core/Alerts.h"
#include "tillerkit/core/Preferences.h"
#include "tillerkit/helpers/ApplicationInfo.h"

namespace {

class ReviewRequestTest : public ::testing::Test, public ReviewRequestStatusDelegate {
protected:
  void SetUp() override {
    saved = applicationInfo();
    applicationInfo().urlOpener = "true";  // opens nothing, succeeds
    applicationInfo().storeWebURL = "https://store.example";
    Paths::setDataDir(dir.path());
    UserDefaults::resetStandardUserDefaults();
    setAlertPresenter([this](const AlertRequest& request) { alerts.push_back(request); });
  }
  void TearDown() override {
    // The presenter captured this fixture's pointer, so it has to go before the fixture is
    // destroyed.
    setAlertPresenter(nullptr);
    UserDefaults::resetStandardUserDefaults();
    Paths::setDataDir("");
    applicationInfo() = saved;
  }
  void reviewRequestClosed() override { ++closed; }

  // How many calls of shouldAskForReview answer no before the first yes.
  int chancesBeforeAsking() {
    // A hundred refusals in a row count as never, so counts used with this helper must stay below
    // that.
    for (int n = 0; n < 100; ++n) {
      if (shouldAskForReview()) return n;
    }
    return -1;
  }

  TempDir dir;
  ApplicationInfo saved;
  std::vector<AlertRequest> alerts;
  int closed = 0;
};

TEST_F(ReviewRequestTest, ThePromptComesAfterTheCountedChances) {
  resetReviewCounters(30);
  EXPECT_EQ(chancesBeforeAsking(), 29);
  EXPECT_TRUE(shouldAskForReview()) << "and keeps coming until a button is pressed";
}

TEST_F(ReviewRequestTest, LaterRestartsTheCountRateAndNeverEndIt) {
  struct Case {
    int button;
    int chancesAfter;  // -1: never asks again
  };
  // With a count of 3, Later gives two refusals and then a yes.
  const Case cases[] = {{0, 2}, {1, -1}, {2, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Preferences::sharedSetBooleanForKey(false, KEY_DONT_ASK);
    resetReviewCounters(3);
    // Runs the countdown out first. A due prompt would answer yes at once, so the 2 expected after
    // Later can only come from a restarted count.
    chancesBeforeAsking();
    alerts.clear();
    showReviewRequest("Rate", "Like it?", "Later", "Rate", "Never", 5);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].buttons, (std::vector<std::string>{"Later", "Rate", "Never"}));
    alerts[0].onDismiss(c.button);
    EXPECT_EQ(chancesBeforeAsking(), c.chancesAfter);
  }
}

TEST_F(ReviewRequestTest, DismissalTellsTheStatusDelegateAndRatingOpensTheStorePage) {
  auto delegate = create<ReviewRequestDelegate>(5);
  delegate->statusDelegate = this;
  delegate->alertViewDidDismissWithButtonIndex(1);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(alerts.empty()) << "the page opened, so no failure message";
  EXPECT_EQ(reviewPageURL(5), "https://store.example/app/id5");
  // Changed only after the first address check: the same id now has to build on reviewWebURL
  // instead of storeWebURL.
  applicationInfo().systemVersion = "6.1";
  applicationInfo().reviewWebURL = "https://old.example";
  EXPECT_EQ(reviewPageURL(5),
            "https://old.example/WebObjects/MZStore.woa/wa/viewContentsUserReviews"
            "?type=Purple+Software&id=5");
}

}  // namespace
