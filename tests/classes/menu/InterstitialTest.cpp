#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "classes/app/LaunchedGame.h"
#include "classes/menu/MenuController.h"
#include "classes/play/promo/BannerSlots.h"
#include "classes/play/promo/CurtainBanner.h"
#include "classes/play/promo/MoreGamesBanner.h"
#include "classes/play/promo/MoreGamesBannerSystem.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/services/AnalyticsEvents.h"
#include "classes/services/InterstitialBanners.h"
#include "classes/widgets/ElementTree.h"
#include "classes/widgets/MonsterSlot.h"
#include "libs/banners/BannerFeedFixture.h"
#include "platform/AtomicFile.h"
#include "platform/URLOpener.h"
#include "support/RecordingOpener.h"
#include "support/ScopedEnv.h"
#include "tillerkit/base/XMLDocument.h"
#include "tillerkit/visual/ScrollableContainer.h"
#include "tillerkit/visual/View.h"

namespace {

using P = KVBPreferences;

class Banner : public InterstitialBanner {
public:
  int identifier() const override { return 7; }
  std::string url() const override { return "https://example.org/promo"; }
};

// A slot with a banner always due; it counts how often it was asked.
class Slot : public InterstitialBanners {
public:
  Ref<InterstitialBanner> bannerAfterMainMenuLoaded() override {
    ++asked;
    return create<Banner>();
  }
  int asked = 0;
};

class RecordedEvents : public AnalyticsEvents {
public:
  RecordedEvents() { install(this); }
  ~RecordedEvents() override { install(nullptr); }
  void logEvent(const std::string& name, const PlistValue::Dictionary& parameters) override {
    last[name] = parameters;
  }
  std::map<std::string, PlistValue::Dictionary> last;
};

class InterstitialTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    InterstitialBanners::install(&slot);
    URLOpener::install(&opener);
    ASSERT_TRUE(launch().ready()) << game->error();
    P::setAttemptsForPackLevel(1, 0, 0);
    ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_MENU));
    menu = game->menu();
    slot.asked = 0;
  }
  void TearDown() override {
    URLOpener::install(nullptr);
    InterstitialBanners::install(nullptr);
    GameTest::TearDown();
  }
  int shown() { return P::sharedGetIntForKey("Interstitial_times_shown"); }

  Slot slot;
  RecordingOpener opener;
  MenuController* menu = nullptr;
};

// Never in the very first session, never over a popup (the slot is not even
// asked in the first session); otherwise over the main menu, counted.
TEST_F(InterstitialTest, TheBannerCoversTheMainMenuByItsRules) {
  P::setGameSessionsCount(0);
  EXPECT_FALSE(menu->showInterstitial());
  EXPECT_EQ(slot.asked, 0);

  P::setGameSessionsCount(3);
  menu->popup = create<BluePopup>();
  EXPECT_FALSE(menu->showInterstitial());
  EXPECT_EQ(shown(), 0);
  menu->popup = nullptr;

  EXPECT_TRUE(menu->showInterstitial());
  EXPECT_EQ(shown(), 1);
  ASSERT_NE(menu->interstitial, nullptr);
  EXPECT_EQ(menu->interstitial->parent, menu->getView(MENU_VIEW_MAIN));
}

// The action follows the link once, counts the press and the banner goes
// 0.4 s later; it takes no touch meanwhile.
TEST_F(InterstitialTest, ThePressedBannerFollowsItsLinkOnceAndGoes) {
  P::setGameSessionsCount(1);
  ASSERT_TRUE(menu->showInterstitial());
  Ref<InterstitialBanner> banner(menu->interstitial);
  banner->delegate()->interstitialActionButtonPressed();
  menu->interstitialActionButtonPressed();
  EXPECT_EQ(opener.opened, std::vector<std::string>{"https://example.org/promo"});
  EXPECT_EQ(P::sharedGetIntForKey("Interstitial_times_pressed"), 1);
  EXPECT_EQ(menu->interstitial, nullptr);
  EXPECT_FALSE(banner->touchable);
  game->frames(40);
  EXPECT_EQ(banner->parent, nullptr);
}

// Back in the foreground, or following a banner's booster-shop link, the
// main menu's dropped curtain rolls up.
TEST_F(InterstitialTest, TheMainMenusCurtainRollsUpOnResumeAndForTheShopLink) {
  ScopedEnv env(Config::environmentName("banner_server_url"), "https://banners.invalid/");
  Config::reload();
  menu->addCurtainBanner(*menu->getView(MENU_VIEW_MAIN));
  ASSERT_NE(menu->curtainBanner, nullptr);
  menu->curtainBanner->openMainPromo();
  game->frames(30);
  EXPECT_FALSE(menu->curtainBanner->promoMainHidden);
  game->app().applicationDidBecomeActive(game->host());
  game->frames(30);
  EXPECT_TRUE(menu->curtainBanner->promoMainHidden);

  menu->curtainBanner->openMainPromo();
  game->frames(30);
  CurtainBanner* curtain = menu->curtainBanner;
  menu->openInternalLink("lk:sp");
  EXPECT_TRUE(curtain->promoMainHidden);
  EXPECT_EQ(menu->activeViewID(), MENU_VIEW_PACK_SELECT + menu->season);
  env.restore();
  Config::reload();
}

// With games from the feed, a season's box list opens on their shelf before
// its first box, and a press on a game follows its link.
TEST_F(InterstitialTest, TheFeedsGamesStandOnAShelfBeforeTheFirstBox) {
  menu->createSeasonsPackSelect();
  menu->showView(MENU_VIEW_PACK_SELECT);
  EXPECT_EQ(menu->moreGames, nullptr) << "no games, no shelf";

  AtomicFile::write(data.file("icon.png"), BannerFeedFixture::picture(200), 0600);
  Ref<XMLDocument> feed = create<XMLDocument>();
  feed->parseData(BannerFeedFixture::changeReply(BannerFeedFixture::banner(
      1, "more_games", "main_menu", "icon", 1, "https://example.org/game")));
  BannerSlots::installShared().moreGames()->cacheWithXMLNodeImagePathsList(
      feed->root(), {{"icon", data.file("icon.png")}});
  menu->recreateSeasonsPackSelect();
  menu->showView(MENU_VIEW_PACK_SELECT);
  auto* shelf = dynamic_cast<MoreGamesBanner*>(menu->moreGames);
  ASSERT_NE(shelf, nullptr);
  EXPECT_EQ(menu->packContainer->spointsNum, 7) << "the five boxes, the next season and the shelf";
  // Box 0's window follows the list from its second page on: the shelf is
  // the first.
  auto* window = dynamic_cast<MonsterSlot*>(findElement(
      menu->boxes[0], [](BaseElement* e) { return dynamic_cast<MonsterSlot*>(e) != nullptr; }));
  ASSERT_NE(window, nullptr);
  EXPECT_FLOAT_EQ(window->s, 250 - 80);

  RecordedEvents events;
  menu->packContainer->placeToScrollPoint(6);
  ASSERT_EQ(events.last.count("BOXSEL_MOREGAMES_SHOWN"), 1u);
  EXPECT_EQ(events.last["BOXSEL_MOREGAMES_SHOWN"]["banner_id"], PlistValue("1"));
  events.last.clear();
  menu->showView(MENU_VIEW_PACK_SELECT);
  EXPECT_EQ(events.last.count("BOXSEL_MOREGAMES_SHOWN"), 1u) << "opened on the shelf";
  shelf->onButtonPressed(1);
  EXPECT_EQ(opener.opened, std::vector<std::string>{"https://example.org/game"});
}

}  // namespace
