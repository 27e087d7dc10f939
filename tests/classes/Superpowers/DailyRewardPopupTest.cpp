/*
 * Plays the daily reward from a gift list written as XML to the opened chests, and checks what the
 * player, the log and the reminders get. reward() turns the list into today's gifts and marks them
 * as due, open() offers the popup through the booster screens, and a chest is then tapped by its
 * button number. play() advances the view in small frames to see the order in which the chests
 * open. The listeners are fixture members that record calls, installed before the popup is made
 * and removed before they are destroyed.
 */
#include "classes/Superpowers/DailyRewardPopup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "classes/Superpowers/BoosterScreens.h"
#include "classes/level/effects/ConfettinParticles.h"
#include "classes/progress/DailyReward.h"
#include "classes/progress/SavedProgressFixture.h"
#include "classes/services/AnalyticsEvents.h"
#include "classes/services/NotificationRegistration.h"
#include "classes/services/SuperpowersPopupDelegate.h"
#include "classes/widgets/MenuArtFixture.h"
#include "platform/Random.h"
#include "tillerkit/base/XMLDocument.h"
#include "tillerkit/visual/MenuView.h"

namespace {

using P = KVBPreferences;

// Serves as both delegates that open() passes on. Calls are kept as text in order, with "!" for an
// animated change: an animated superpower change reads "sp!", a plain one "sp".
struct RewardOwner : SuperpowersPopupDelegate, BluePopupDelegate {
  void superpowersCountChangedAnimated(bool a) override { changed.push_back("sp" + flag(a)); }
  void hintsCountChangedAnimated(bool a) override { changed.push_back("hint" + flag(a)); }
  void magnetsCountChangedAnimated(bool a) override { changed.push_back("magnet" + flag(a)); }
  void popupDidFinish(BluePopup*) override { ++finished; }
  static std::string flag(bool animated) { return animated ? "!" : ""; }
  std::vector<std::string> changed;
  int finished = 0;
};

// Keeps only the event of a taken gift, so that other events cannot disturb the counts.
struct TakenGifts : AnalyticsEvents {
  void logEvent(const std::string& name, const PlistValue::Dictionary& parameters) override {
    if (name == "DAILYGIFT_SCREEN_TAKEN") taken.push_back(parameters);
  }
  std::vector<PlistValue::Dictionary> taken;
};

struct Reminders : NotificationRegistration {
  void cancelLocalNotification(int id) override { cancelled.push_back(id); }
  std::vector<int> cancelled;
};

// The daily reward's popup over a menu view on a phone, with the chests'
// pictures loaded and the random source seeded.
class DailyRewardPopupTest : public SavedProgressTest {
protected:
  void SetUp() override {
    SavedProgressTest::SetUp();
    launch(deviceA);
    // The list carries its own end mark. The pictures are loaded here, before a test makes a popup
    // that shows them.
    const int chests[] = {122, 123, RESOURCE_PACK_END};
    art.resources().loadPack(chests);
    art.resources().loadImmediately();
    AnalyticsEvents::install(&log);
    NotificationRegistration::install(&reminders);
    view->setSize({320, 480});
  }
  void TearDown() override {
    NotificationRegistration::install(nullptr);
    AnalyticsEvents::install(nullptr);
    SavedProgressTest::TearDown();
  }

  // Today's gifts drawn from the "kvb_daily_gift" element.
  Ref<DailyReward> reward(const std::string& gifts) {
    Ref<XMLDocument> xml = create<XMLDocument>();
    xml->parseData("<kvb_daily_gift>" + gifts + "</kvb_daily_gift>");
    Ref<DailyReward> made = create<DailyReward>(xml->root(), random);
    // Makes the reward due, so a test can tell whether giving a gift clears the mark or an empty
    // schedule leaves it.
    made->setShouldShowPopup(true);
    return made;
  }

  Ref<BluePopup> open(DailyReward* today) {
    Ref<BluePopup> popup = BoosterScreens().openDailyReward(view.get(), today, &owner, &owner);
    // A reward without gifts gives a null popup, which is handed back for the test to check; only
    // a real one is run through its opening.
    if (popup) view->update(0.6f);
    return popup;
  }

  // Frame by frame until `seconds` have passed, noting the chests as they
  // open.
  void play(DailyRewardPopup& popup, float seconds, std::vector<int>& opened) {
    for (float t = 0; t < seconds; t += 1.0f / 60) {
      view->update(1.0f / 60);
      for (int n = 1; n <= DailyRewardPopup::CHESTS; ++n) {
        // A chest has no gift to show until it opens. Chests opening within one frame would be
        // noted by number, so the order is only as fine as 1/60 s.
        if (popup.giftInChest(n) && std::find(opened.begin(), opened.end(), n) == opened.end()) {
          opened.push_back(n);
        }
      }
    }
  }

  static bool lidOpen(DailyRewardPopup& popup, int n) {
    BaseElement* chest = popup.chest(n);
    // Both covers must agree: a chest showing both of them, or neither, does not count as open.
    return chest->getChildWithName("cover_opened")->visible &&
           !chest->getChildWithName("cover_closed")->visible;
  }
  static std::vector<bool> lidsOpen(DailyRewardPopup& popup) {
    std::vector<bool> open;
    for (int n = 1; n <= DailyRewardPopup::CHESTS; ++n) open.push_back(lidOpen(popup, n));
    return open;
  }

  MenuArtScope art{"phone"};  // before the launch: it sets the device up anew
  Random random{7};
  Ref<MenuView> view = create<MenuView>();
  RewardOwner owner;
  TakenGifts log;
  Reminders reminders;
};

TEST_F(DailyRewardPopupTest, TheTappedChestOpensFirstThenTheOthersInChestOrderWithTheGiftsLeft) {
  Ref<DailyReward> today = reward(
      R"(<big_gift><gift type="superpower" amount="3"/></big_gift>
         <small_gift><gift type="hint" amount="1"/><gift type="magnet" amount="2"/></small_gift>)");
  // One gift for each chest. Four gifts from three listed entries mean that at least one entry
  // comes twice, which the check of the remaining gifts has to allow for.
  ASSERT_EQ(today->getTodayGifts().size(), 4u);
  Ref<BluePopup> shown = open(today.get());
  auto& popup = dynamic_cast<DailyRewardPopup&>(*shown);

  // Button numbers run on from the first chest, so chest n is FIRST_CHEST + n - 1.
  popup.onButtonPressed(DailyRewardPopup::FIRST_CHEST + 2);  // chest 3
  popup.onButtonPressed(DailyRewardPopup::FIRST_CHEST);      // a second tap gives nothing
  // The tapped chest is entered by hand; play() adds only numbers not yet listed.
  std::vector<int> opened{3};
  play(popup, 2.0f, opened);
  EXPECT_EQ(opened, (std::vector<int>{3, 1, 2, 4}));

  // The others show what was left, in list order. The tapped chest's gift
  // is drawn from the shared source, so with two equal gifts today either
  // may be the one given, which orders those left differently.
  const std::vector<DailyRewardContent> todays = today->getTodayGifts();
  const DailyRewardContent given = *popup.giftInChest(3);
  const std::vector<DailyRewardContent> others{*popup.giftInChest(1), *popup.giftInChest(2),
                                               *popup.giftInChest(4)};
  bool leftInOrder = false;
  // Takes out each gift in turn by position, so that an equal twin stays in. For gifts A, B, A, C
  // with A given, removing the first A leaves B, A, C and removing the second leaves A, B, C;
  // either order passes.
  for (std::size_t i = 0; i < todays.size(); ++i) {
    std::vector<DailyRewardContent> left = todays;
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
    leftInOrder = leftInOrder || (todays[i] == given && left == others);
  }
  EXPECT_TRUE(leftInOrder);
  EXPECT_EQ(log.taken.size(), 1u) << "one gift per popup";
  for (int n = 1; n <= DailyRewardPopup::CHESTS; ++n) EXPECT_TRUE(lidOpen(popup, n)) << n;

  play(popup, 0.5f + 0.3f, opened);
  EXPECT_EQ(lidsOpen(popup), (std::vector<bool>{false, false, true, false}))
      << "the tapped chest stays open";
  play(popup, 1.2f + 0.3f + 0.1f, opened);
  EXPECT_EQ(owner.finished, 1) << "then the popup leaves";
}

// The tapped chest throws its confetti at once, from its lid; they are gone
// when the popup closes.
TEST_F(DailyRewardPopupTest, TheTappedChestThrowsConfetti) {
  Ref<DailyReward> today = reward(
      R"(<big_gift><gift type="superpower" amount="3"/></big_gift>
         <small_gift><gift type="hint" amount="1"/><gift type="magnet" amount="2"/></small_gift>)");
  Ref<BluePopup> shown = open(today.get());
  ASSERT_TRUE(shown);
  auto& popup = dynamic_cast<DailyRewardPopup&>(*shown);
  // Gives the chests their drawn positions, which the confetti's place is compared with below.
  view->draw();
  popup.onButtonPressed(DailyRewardPopup::FIRST_CHEST + 1);  // chest 2
  // Finds the confetti by type among the chest's own children; null means that this chest threw
  // none.
  const auto confettiOf = [&](int n) -> ConfettinParticles* {
    BaseElement* chest = popup.chest(n);
    for (int i = 0; i < chest->childsCount(); ++i) {
      if (auto* c = dynamic_cast<ConfettinParticles*>(chest->getChild(i))) return c;
    }
    return nullptr;
  };
  ConfettinParticles* confetti = confettiOf(2);
  ASSERT_NE(confetti, nullptr);
  EXPECT_EQ(confettiOf(1), nullptr) << "only the tapped chest";
  // The confetti element is there right after the press, but its particles are counted only once a
  // frame has passed.
  view->update(1.0f / 60);
  EXPECT_EQ(confetti->particleCount, 15);
  const BaseElement* chest = popup.chest(2);
  EXPECT_GT(confetti->x, chest->drawX);
  EXPECT_LT(confetti->x, chest->drawX + chest->width);
  EXPECT_GT(confetti->y, chest->drawY);
  EXPECT_LT(confetti->y, chest->drawY + chest->height);
}

TEST_F(DailyRewardPopupTest, ASuperpowerGiftIsGivenAtOnceAndTheRewardIsNoLongerDue) {
  // Both lists hold the same gift, so whatever is drawn, the tapped chest gives three superpowers:
  // a count of 10 becomes 13.
  Ref<DailyReward> today = reward(R"(<big_gift><gift type="superpower" amount="3"/></big_gift>
                                     <small_gift><gift type="superpower" amount="3"/></small_gift>)");
  const int before = P::getSuperpowersCount();
  const int giftedBefore = P::sharedGetIntForKey("PREFS_SUPERPOWERS_TOTAL_GIFTED");
  Ref<BluePopup> popup = open(today.get());
  dynamic_cast<DailyRewardPopup&>(*popup).onButtonPressed(DailyRewardPopup::FIRST_CHEST + 1);

  // No frame runs between the press and these checks, so the gift has to be booked by the press
  // itself and not by the chest's animation.
  EXPECT_EQ(P::getSuperpowersCount(), before + 3);
  EXPECT_EQ(P::sharedGetIntForKey("PREFS_SUPERPOWERS_TOTAL_GIFTED"), giftedBefore + 3);
  ASSERT_EQ(log.taken.size(), 1u);
  EXPECT_EQ(log.taken[0]["what"], PlistValue("sp"));
  EXPECT_EQ(log.taken[0]["value"], PlistValue(3));
  EXPECT_EQ(owner.changed, std::vector<std::string>{"sp!"});
  EXPECT_EQ(reminders.cancelled, std::vector<int>{1});
  EXPECT_FALSE(today->shouldShowPopup());
}

// Without a big or a small gift there are no gifts today: the popup is not
// offered, and a popup made all the same gives nothing.
TEST_F(DailyRewardPopupTest, AnEmptyScheduleOffersNoPopupAndItsChestsGiveNothing) {
  // Only the small list is filled; today's gifts need both.
  Ref<DailyReward> today = reward(R"(<small_gift><gift type="hint" amount="1"/></small_gift>)");
  ASSERT_TRUE(today->getTodayGifts().empty());
  EXPECT_EQ(open(today.get()), nullptr);
  EXPECT_EQ(view->childsCount(), 0);

  // Made directly, past the offer that was just refused, to reach the chests of a popup without
  // gifts.
  Ref<DailyRewardPopup> popup = DailyRewardPopup::createWithDailyReward(today.get(), &random);
  for (int n = 0; n < DailyRewardPopup::CHESTS; ++n) {
    popup->onButtonPressed(DailyRewardPopup::FIRST_CHEST + n);
  }
  // The popup is in no view, so it is updated by hand, for longer than the 2 s in which the first
  // test sees all its chests open.
  popup->update(3);
  EXPECT_TRUE(log.taken.empty());
  EXPECT_EQ(popup->giftInChest(1), nullptr);
  // Nothing was given, so the reward stays due.
  EXPECT_TRUE(today->shouldShowPopup());
}

}  // namespace
