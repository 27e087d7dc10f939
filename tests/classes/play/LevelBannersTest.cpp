#include "classes/play/LevelBanners.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "banners/BannerSystemsManager.h"
#include "classes/app/LaunchedGame.h"
#include "classes/play/GameController.h"
#include "classes/play/promo/BannerSlots.h"
#include "classes/play/promo/CurtainBanner.h"
#include "classes/progress/KVBPreferences.h"
#include "libs/banners/BannerFeedFixture.h"
#include "platform/URLOpener.h"
#include "support/RecordingOpener.h"
#include "tillerkit/visual/View.h"

namespace {

// The level screen of box 1 with a banner feed served from this machine
// (none when the feed is empty): an interstitial after level 1 and a curtain
// over the pause menu.
class LevelBannersTest : public GameTest {
protected:
  // The shared banner slots and manager ask the server configured when they
  // are made: ones made by an earlier test in this process would never ask
  // this one's.
  void SetUp() override {
    GameTest::SetUp();
    BannerSlots::resetShared();
    URLOpener::install(&opener);
  }
  void TearDown() override {
    URLOpener::install(nullptr);
    GameTest::TearDown();
    BannerSlots::resetShared();
    env.restore();
    Config::reload();
  }

  // Serves the feed (none: no server configured) and opens box 1's level
  // (counted from 1) once the feed has arrived.
  GameController& open(const std::string& feed, int level = 1) {
    if (feed.empty()) {
      env.unset(Config::environmentName("banner_server_url"));
    } else {
      env.set(Config::environmentName("banner_server_url"), server.url(""));
      server.serve("/feeder/csp", LoopbackReply::with(200, feed));
      server.serve("/feeder/images", LoopbackReply::with(200, BannerFeedFixture::picture(200)));
    }
    Config::reload();
    LaunchedGame& running = launch({}, "phone", 1, level);
    EXPECT_TRUE(running.ready()) << running.error();
    EXPECT_TRUE(drainMainThreadUntil(
        [] { return !BannerSystemsManager::sharedInstance().isLoading(); }, 60.0));
    EXPECT_TRUE(running.framesUntilActive(ROOT_CHILD_GAME));
    return *dynamic_cast<GameController*>(game->root().getChild(ROOT_CHILD_GAME));
  }

  // An interstitial after box 1's first level, carrying the link, and a
  // curtain banner over the pause menu.
  static std::string feed(const std::string& link, const std::string& after = "1-1") {
    return BannerFeedFixture::changeReply(
        BannerFeedFixture::banner(7, "interstitial", "between_levels", "p1", 1, link) +
        "<bms_game_parameter_interstitials_locations>" + after +
        "</bms_game_parameter_interstitials_locations>" +
        BannerFeedFixture::banner(9, "curtain", "pause_menu", "p2", 1,
                                  "https://example.org/curtain"));
  }

  int level() { return game->root().getLevel(); }
  // The level is won and the result panel's Next pressed.
  static void winAndGoOn(GameController& screen) {
    screen.gameWon();
    screen.onButtonPressed(GAME_BUTTON_NEXT);
  }
  static int shown() { return KVBPreferences::sharedGetIntForKey("Interstitial_times_shown"); }
  static std::vector<float> buttonRows(GameController& screen) {
    std::vector<float> rows;
    BaseElement* box = screen.pauseMenuButtonsBox.get();
    for (int i = 0; i < box->childsCount(); ++i) rows.push_back(box->getChild(i)->y);
    return rows;
  }

  LoopbackServer server;
  ScopedEnv env;
  RecordingOpener opener;
};

// After level 1 (a place the feed names) the banner covers the won level and
// the next level waits for its close; after level 2 the next level comes at
// once.
TEST_F(LevelBannersTest, AnInterstitialComesAfterTheLevelsTheFeedNames) {
  GameController& screen = open(feed("https://example.org/promo"));
  winAndGoOn(screen);
  ASSERT_NE(screen.banners().interstitial(), nullptr);
  EXPECT_EQ(screen.banners().interstitial()->parent, screen.getView(0));
  EXPECT_EQ(level(), 0) << "the next level waits";
  EXPECT_EQ(shown(), 1);

  screen.banners().interstitialCancelButtonPressed();
  EXPECT_EQ(screen.banners().interstitial(), nullptr);
  EXPECT_EQ(level(), 1);
  EXPECT_TRUE(screen.scene()->touchable);
  winAndGoOn(screen);
  EXPECT_EQ(screen.banners().interstitial(), nullptr);
  EXPECT_EQ(level(), 2);
  EXPECT_EQ(shown(), 1);
  EXPECT_TRUE(opener.opened.empty());
}

// After the box's last level the banner's close leaves the level screen
// 0.2 s later (0.1 s without a banner, GameControllerTest).
TEST_F(LevelBannersTest, AfterTheBoxsLastLevelTheScreenLeaves02sAfterTheBannerCloses) {
  GameController& screen = open(feed("https://example.org/promo", "1-25"), 25);
  winAndGoOn(screen);
  ASSERT_NE(screen.banners().interstitial(), nullptr);
  screen.banners().interstitialCancelButtonPressed();
  EXPECT_EQ(screen.exitCode, EXIT_PACK_FINISHED);
  game->frames(9);  // 0.15 s
  EXPECT_EQ(screen.controllerState(), CONTROLLER_ACTIVE);
  game->frames(6);  // 0.25 s
  EXPECT_NE(game->root().activeChildID(), ROOT_CHILD_GAME);
}

// A web link opens the page and closes the banner; a store link with a
// store id of digits opens the store page, one with anything else nothing;
// the cartoons' link leaves the level for the gallery.
TEST_F(LevelBannersTest, TheBannersLinksLeadWhereTheySay) {
  GameController& screen = open(feed("http://example.org/promo"));
  winAndGoOn(screen);
  ASSERT_NE(screen.banners().interstitial(), nullptr);
  screen.banners().interstitialActionButtonPressed();
  EXPECT_EQ(opener.opened, std::vector<std::string>{"http://example.org/promo"});
  EXPECT_EQ(screen.banners().interstitial(), nullptr);
  EXPECT_EQ(level(), 1);
  EXPECT_EQ(KVBPreferences::sharedGetIntForKey("Interstitial_times_pressed"), 1);

  opener.opened.clear();
  screen.banners().openInternalLink("https://example.org/curtain");
  screen.banners().openInternalLink("lk:app:12345");
  screen.banners().openInternalLink("lk:app:12345?x=https://evil.example/");
  screen.banners().openInternalLink("ftp://example.org/");
  ASSERT_EQ(opener.opened.size(), 2u);
  EXPECT_EQ(opener.opened[0], "https://example.org/curtain");
  EXPECT_NE(opener.opened[1].find("12345"), std::string::npos);
  EXPECT_EQ(screen.exitCode, EXIT_TO_MAIN_MENU);

  screen.banners().openInternalLink("lk:cartoons");
  EXPECT_EQ(screen.exitCode, EXIT_TO_GALLERY);
  EXPECT_TRUE(game->framesUntilActive(ROOT_CHILD_GALLERY));
}

// The curtain comes down over the pause menu the first time in a session
// and the buttons slide below it; continuing takes it away and puts them
// back; rolled up, it stays up at the next pause.
TEST_F(LevelBannersTest, TheCurtainOverThePauseMenuMovesItsButtons) {
  GameController& screen = open(feed("https://example.org/promo"));
  const std::vector<float> rest = buttonRows(screen);
  screen.onButtonPressed(GAME_BUTTON_PAUSE);
  CurtainBanner* curtain = screen.banners().curtainBanner();
  ASSERT_NE(curtain, nullptr);
  EXPECT_EQ(screen.getView(0)->getChild(4), curtain);
  EXPECT_FALSE(curtain->promoMainHidden);
  EXPECT_TRUE(KVBPreferences::getCurtainInPauseMenuOpened());
  game->frames(40);
  const std::vector<float> dropped = buttonRows(screen);
  ASSERT_EQ(dropped.size(), rest.size());
  for (size_t i = 0; i < rest.size(); ++i) EXPECT_GT(dropped[i], rest[i]) << i;
  for (size_t i = 1; i < dropped.size(); ++i) EXPECT_GT(dropped[i], dropped[i - 1]) << i;

  curtain->closeMainPromo();
  EXPECT_FALSE(KVBPreferences::getCurtainInPauseMenuOpened());
  game->frames(40);
  EXPECT_EQ(buttonRows(screen), rest);

  screen.onButtonPressed(GAME_BUTTON_CONTINUE);
  EXPECT_EQ(curtain->parent, nullptr);
  screen.onButtonPressed(GAME_BUTTON_PAUSE);
  EXPECT_TRUE(curtain->promoMainHidden) << "rolled up by the player, it stays up";
  game->frames(40);
  EXPECT_EQ(buttonRows(screen), rest);
}

// With no banner server the level screen is what it was: no curtain, no
// interstitial, the next level at once.
TEST_F(LevelBannersTest, WithoutAServerNothingChanges) {
  GameController& screen = open("");
  const std::vector<float> rest = buttonRows(screen);
  screen.onButtonPressed(GAME_BUTTON_PAUSE);
  EXPECT_EQ(screen.banners().curtainBanner(), nullptr);
  EXPECT_EQ(screen.getView(0)->getChild(4), nullptr);
  game->frames(40);
  EXPECT_EQ(buttonRows(screen), rest);
  screen.onButtonPressed(GAME_BUTTON_CONTINUE);
  winAndGoOn(screen);
  EXPECT_EQ(screen.banners().interstitial(), nullptr);
  EXPECT_EQ(level(), 1);
  EXPECT_EQ(shown(), 0);
}

// The teaser's bookkeeping of box 1's third level keeps the best stars and
// opens the next level only when it is locked; other levels are not its.
TEST_F(LevelBannersTest, TheTeaserBooksOnlyItsLevelAndLowersNothing) {
  const struct {
    int level;
    int savedStars;
    int stars;
    int nextState;
    int expectedStars;
    int expectedNext;
  } cases[] = {{2, 0, 2, 0, 2, 1}, {2, 3, 1, 0, 3, 1}, {2, 1, 1, 2, 1, 2}, {3, 0, 3, 0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level * 1000 + c.savedStars * 100 + c.stars * 10 + c.nextState);
    KVBPreferences::setStarsForPackLevel(c.savedStars, 0, c.level);
    KVBPreferences::setUnlockedForPackLevel(c.nextState, 0, c.level + 1);
    LevelBanners::bookTeaserLevel(0, c.level, c.stars);
    EXPECT_EQ(KVBPreferences::getStarsForPackLevel(0, c.level), c.expectedStars);
    EXPECT_EQ(KVBPreferences::getUnlockedForPackLevel(0, c.level + 1), c.expectedNext);
  }
}

}  // namespace
