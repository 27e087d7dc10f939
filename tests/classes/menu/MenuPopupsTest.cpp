#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Videoplayer/EpisodeListManager.h"
#include "classes/Superpowers/DailyRewardPopup.h"
#include "classes/Superpowers/Free114SuperpowersPopup.h"
#include "classes/Superpowers/FreeSuperpowersPopup.h"
#include "classes/app/LaunchedGame.h"
#include "classes/menu/BoxStarGate.h"
#include "classes/popups/Popup.h"
#include "classes/progress/CloudSupport.h"
#include "classes/progress/DailyRewardServerConfig.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/services/AnalyticsEvents.h"
#include "classes/widgets/ElementTree.h"
#include "tillerkit/base/XMLDocument.h"
#include "tillerkit/core/Alerts.h"
#include "tillerkit/visual/View.h"
#include "tillerkit/visual/font/RichText.h"
#include "tillerkit/visual/font/Text.h"

namespace {

using P = KVBPreferences;

// The episodes the game ships with.
constexpr int kShippedEpisodes = 1;

class RecordedEvents : public AnalyticsEvents {
public:
  RecordedEvents() { install(this); }
  ~RecordedEvents() override { install(nullptr); }
  void logEvent(const std::string& name, const PlistValue::Dictionary& parameters) override {
    last[name] = parameters;
  }
  std::map<std::string, PlistValue::Dictionary> last;
};

// The menu of the launched game, with its popups worked by taps on its view
// after a real frame has placed them.
class MenuPopupsTest : public GameTest {
protected:
  // The first run's menu. Its shipped cartoons were counted before, unless
  // `cartoonsAnnounced` is false: then nothing was counted and they are
  // unwatched when the menu first activates.
  void start(bool cartoonsAnnounced = true, const char* device = "phone") {
    ASSERT_TRUE(launch({}, device).ready()) << game->error();
    // The intro was seen: the first session stays on the menu.
    KVBPreferences::setAttemptsForPackLevel(1, 0, 0);
    if (cartoonsAnnounced) {
      KVBPreferences::setCountOfCartoons(kShippedEpisodes);
    } else {
      EpisodeListManager::sharedInstance()->resetWatchedStatusForAllEpisodes();
    }
    ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_MENU));
    menu = game->menu();
    ASSERT_NE(menu, nullptr);
  }
  View* view() { return menu->getView(menu->activeViewID()); }
  BaseElement* shown(const char* name = "popup") { return view()->getChildWithName(name); }
  // One frame draws (and so places) everything, then the button is tapped.
  bool tapButton(int buttonID) {
    game->frames(1);
    BaseElement* button = findButton(view(), buttonID);
    return button != nullptr && tapOn(*view(), *button);
  }
  // The popup's closing animation and then some.
  void letItClose() { game->frames(30); }

  MenuController* menu = nullptr;
};

TEST_F(MenuPopupsTest, ALockedBoxTellsTheStarsItStillNeedsAndClosesOnOk) {
  start();
  P::setStarsForPackLevel(3, 0, 0);
  P::setStarsForPackLevel(2, 0, 1);
  menu->pack = 1;
  menu->showCantUnlockPopupForPack(1);
  ASSERT_NE(shown(), nullptr);
  EXPECT_EQ(shown(), menu->popup.get());
  const std::vector<std::string> lines = shownTexts(shown());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "25 ") << "box 1 needs 30 stars, season 0 holds 5";

  game->frames(40);  // fully open
  EXPECT_TRUE(tapButton(MENU_BUTTON_BOX_MISSING_OK));
  letItClose();
  EXPECT_EQ(shown(), nullptr);
  EXPECT_FALSE(menu->popup) << "the menu forgets the popup once it has closed";
  EXPECT_EQ(P::getUnlockedForPackLevel(1, 0), 0);
}

// A box whose season already holds its stars is never told it needs a
// negative number of them: the gate opens and the box with it.
TEST_F(MenuPopupsTest, ABoxThatNeedsNoMoreStarsOpensInsteadOfAPopup) {
  start();
  for (int level = 0; level < 10; ++level) P::setStarsForPackLevel(3, 0, level);
  EXPECT_EQ(missingStarsForPack(1), 0);
  P::setStarsForPackLevel(3, 0, 10);
  menu->showCantUnlockPopupForPack(1);
  EXPECT_EQ(shown(), nullptr);
  EXPECT_FALSE(menu->popup);
  EXPECT_EQ(P::getUnlockedForPackLevel(1, 0), 2) << "open, its lock still to be seen breaking";
  EXPECT_EQ(menu->activeViewID(), MENU_VIEW_LEVEL_SELECT);
  EXPECT_EQ(menu->pack, 1);
}

TEST_F(MenuPopupsTest, TheNewCartoonPopupClosesOrLeavesForTheGallery) {
  start();
  menu->showNewCartoonPopup();
  ASSERT_NE(shown(), nullptr);
  game->frames(40);
  EXPECT_TRUE(tapButton(MENU_BUTTON_CARTOON_CLOSE));
  letItClose();
  EXPECT_EQ(shown(), nullptr);
  EXPECT_FALSE(menu->popup);

  menu->showNewCartoonPopup();
  game->frames(40);
  EXPECT_TRUE(tapButton(MENU_BUTTON_CARTOON_WATCH));
  EXPECT_EQ(menu->vpTransition, GALLERY_FROM_SEASON_SELECT);
}

// The first activation counts the episodes as any later one does: an
// unwatched one is announced on the first run's menu; one more in the
// gallery's list is announced once, logged, and holds back the popups after
// it; the season select's mark follows the unwatched ones.
TEST_F(MenuPopupsTest, NewCartoonsAreAnnouncedOnceAndMarkedOnTheSeasonSelect) {
  start(false);
  RecordedEvents events;
  ASSERT_NE(shown(), nullptr) << "an unwatched episode is news on the first run";
  EXPECT_EQ(shown(), menu->popup.get());
  const int shipped = P::getCountOfCartoons();
  ASSERT_GT(shipped, 0);
  game->frames(40);
  EXPECT_TRUE(tapButton(MENU_BUTTON_CARTOON_CLOSE));
  letItClose();
  EXPECT_EQ(shown(), nullptr);

  EpisodeListManager* episodes = EpisodeListManager::sharedInstance();
  episodes->resetWatchedStatusForAllEpisodes();
  P::setCountOfCartoons(shipped - 1);
  menu->showNewCartoonPopupIfDue();

  ASSERT_NE(shown(), nullptr);
  EXPECT_EQ(shown(), menu->popup.get());
  ASSERT_EQ(events.last.count("CARTOONPOPUP_POPUP_SHOWN"), 1u);
  EXPECT_EQ(events.last["CARTOONPOPUP_POPUP_SHOWN"]["cartoonscr_seen"], PlistValue(false));
  EXPECT_FALSE(P::shouldShowNewCartoonPopup());
  game->frames(40);
  EXPECT_TRUE(tapButton(MENU_BUTTON_CARTOON_CLOSE));
  letItClose();
  menu->showNewCartoonPopupIfDue();
  EXPECT_EQ(shown(), nullptr) << "announced once";

  const auto markShown = [&] {
    menu->showView(MENU_VIEW_SEASON_SELECT);
    BaseElement* face = view()->getChildWithName("cartoons_button_up");
    return face->getChildWithName("cartoons_new_mark")->isEnabled();
  };
  EXPECT_TRUE(markShown()) << "unwatched episodes wait";
  for (const VPListEntry& entry : episodes->getEntriesList())
    episodes->setEpisodeWatched(entry.key);
  EXPECT_FALSE(markShown());
}

TEST_F(MenuPopupsTest, TheGameFinishedPanelIsWiderOnATabletWithTextsOfTheSameSize) {
  start(true, "tablet");
  menu->showGameFinishedPopup();
  BaseElement* finished = shown();
  ASSERT_NE(finished, nullptr);
  EXPECT_FALSE(menu->popup) << "not one of the popups the menu waits for";
  BaseElement* panel = finished->getChild(0);
  EXPECT_FLOAT_EQ(panel->scaleX, 1.3f);
  EXPECT_FALSE(panel->passTransformationsToChilds);
  EXPECT_FLOAT_EQ(finished->width, panel->width * 1.3f);
  auto* thanks = dynamic_cast<RichText*>(
      findElement(panel, [](BaseElement* e) { return dynamic_cast<RichText*>(e) != nullptr; }));
  ASSERT_NE(thanks, nullptr);
  EXPECT_EQ(thanks->scaleX, 1);

  game->frames(40);
  EXPECT_TRUE(tapButton(MENU_BUTTON_GAME_FINISHED_CLOSE));
  letItClose();
  EXPECT_EQ(shown(), nullptr);
}

// The cloud question, shown over the menu and answered by a tap.
TEST_F(MenuPopupsTest, TheCloudQuestionIsAnsweredByATap) {
  start();
  CloudSupport::showCloudNotification();
  ASSERT_NE(shown(), nullptr);
  game->frames(40);
  EXPECT_TRUE(tapButton(CloudSupport::BUTTON_YES));
  EXPECT_TRUE(Preferences::sharedGetBooleanForKey("CLOUD_ON"));
  EXPECT_TRUE(Preferences::sharedGetBooleanForKey("CLOUD_REQUEST_SHOWED"));
  letItClose();
  EXPECT_EQ(shown(), nullptr);
}

TEST_F(MenuPopupsTest, PlatformAlertsArePopupsOnTheScreenThePlayerSees) {
  start();
  std::vector<int> dismissed;
  AlertRequest alert;
  alert.title = "Error";
  alert.message = "Connection failed!";
  alert.buttons = {"Cancel", "Retry"};
  alert.onDismiss = [&](int index) { dismissed.push_back(index); };
  presentAlert(alert);
  ASSERT_NE(shown("alert"), nullptr);
  EXPECT_EQ(shownTexts(shown("alert")).front(), "Error");
  game->frames(40);
  EXPECT_TRUE(tapButton(1));
  EXPECT_EQ(dismissed, std::vector<int>{1});
  letItClose();
  EXPECT_EQ(shown("alert"), nullptr);

  presentAlert(AlertRequest{"", "Three choices", {"A", "B", "C"}, 0, false, {}});
  BaseElement* column = shown("alert");
  ASSERT_NE(column, nullptr);
  EXPECT_NE(findButton(column, 2), nullptr);
  game->frames(40);
  EXPECT_TRUE(tapButton(0));
  letItClose();

  showBlockingAlert("Error", "Held", 0);
  ASSERT_NE(shown("alert"), nullptr) << "a blocking alert is a popup too";
  const std::vector<std::string> texts = shownTexts(shown("alert"));
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Held"), texts.end());
}

// The popups due when the menu opens come in their order, each only where
// its rule lets it: the upgrade gift (its mark cleared even when its levels
// are still closed), then the pending free gift (a gift whose digest does not
// hold is dropped instead), then the daily gift, only on the main menu; a
// new cartoon holds all of them back.
TEST_F(MenuPopupsTest, TheMenuOpensWithTheDuePopupsInTheirOrder) {
  struct Case {
    const char* what;
    int view;
    bool upgradeLevelsOpen, giftDigestHolds, newCartoon;
    std::vector<std::string> popups;
  };
  const Case cases[] = {
      {"all due", MENU_VIEW_MAIN, true, true, false, {"upgrade gift", "free gift", "daily gift"}},
      {"on a box list", MENU_VIEW_PACK_SELECT, true, true, false, {"upgrade gift", "free gift"}},
      {"closed levels, broken digest", MENU_VIEW_MAIN, false, false, false, {"daily gift"}},
      {"a new cartoon", MENU_VIEW_MAIN, true, true, true, {"new cartoon"}},
  };
  start();
  // The daily gift is due: a period has passed since the stored ticket.
  Preferences::sharedSetStringForKey("A", DailyRewardServerConfig::TICKET_KEY);
  const auto feed = [](const std::string& period) {
    Ref<XMLDocument> xml = create<XMLDocument>();
    xml->parseData("<config seq='1'>" + period +
                   "<group><kvb_daily_gift><big_gift><gift type='hint' amount='3'/></big_gift>"
                   "<small_gift><gift type='hint' amount='1'/></small_gift></kvb_daily_gift>"
                   "</group></config>");
    DailyRewardServerConfig::instance().onXmlLoadedFromServer(xml->root());
  };
  feed("<gift_period passed='1' periods_passed='1' period_size='86400' time_ticket='B'/>");
  EpisodeListManager* episodes = EpisodeListManager::sharedInstance();
  const int shipped = P::getCountOfCartoons();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KVBPreferences::sharedInstance()->showUpdatePopup = true;
    const int upgradeLevels[][2] = {{0, 14}, {5, 1}, {10, 1}};
    for (const auto& [box, level] : upgradeLevels) {
      P::setUnlockedForPackLevel(c.upgradeLevelsOpen ? 1 : 0, box, level);
    }
    P::sharedSetIntForKey(5, "PREFS_FREE_SUPERPOWERS_PENDING_AMOUNT");
    P::sharedSetStringForKey(c.giftDigestHolds ? P::sharedInstance()->giftHash() : "broken",
                             "PREFS_FREE_SUPERPOWERS_HASH");
    if (c.newCartoon) {
      episodes->resetWatchedStatusForAllEpisodes();
      P::setCountOfCartoons(shipped - 1);
    }
    // The menu as the root makes it each time it comes back.
    Ref<MenuController> opened = create<MenuController>(&game->root());
    menu = opened.get();
    menu->viewToShow = c.view;
    menu->activate();
    std::vector<std::string> popups;
    for (int i = 0; i < view()->childsCount(); ++i) {
      BaseElement* child = view()->getChild(i);
      if (dynamic_cast<Free114SuperpowersPopup*>(child)) popups.push_back("upgrade gift");
      if (dynamic_cast<FreeSuperpowersPopup*>(child)) popups.push_back("free gift");
      if (dynamic_cast<DailyRewardPopup*>(child)) popups.push_back("daily gift");
      if (child != nullptr && child == menu->popup.get() && !dynamic_cast<DailyRewardPopup*>(child))
        popups.push_back("new cartoon");
    }
    EXPECT_EQ(popups, c.popups);
    EXPECT_EQ(P::shouldShowUpdatePopup(), c.newCartoon) << "the upgrade mark is cleared when seen";
    const bool giftWaits = P::sharedGetIntForKey("PREFS_FREE_SUPERPOWERS_PENDING_AMOUNT") == 5;
    EXPECT_EQ(giftWaits, c.giftDigestHolds) << "a gift of a broken digest is dropped";
  }
  feed("");  // no gift due for the tests after this one
}

}  // namespace
