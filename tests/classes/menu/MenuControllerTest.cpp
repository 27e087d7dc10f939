#include "classes/menu/MenuController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "banners/SocialNetworksRequester.h"
#include "classes/app/LaunchedGame.h"
#include "classes/menu/MapPickerController.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/resources/KVBResourceMgr.h"
#include "classes/services/AnalyticsEvents.h"
#include "classes/widgets/ElementTree.h"
#include "classes/widgets/GameStrings.h"
#include "classes/widgets/TimedButton.h"
#include "platform/AchievementsService.h"
#include "platform/MainThreadQueue.h"
#include "platform/URLOpener.h"
#include "support/RecordingOpener.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/core/ApplicationSettings.h"
#include "tillerkit/core/CurrentLocale.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/core/Strings.h"
#include "tillerkit/helpers/ApplicationInfo.h"
#include "tillerkit/net/HTTPTransferWorker.h"
#include "tillerkit/visual/ToggleButton.h"
#include "tillerkit/visual/TouchBaseElement.h"
#include "tillerkit/visual/View.h"
#include "tillerkit/visual/font/Text.h"

namespace {

using P = KVBPreferences;

// The launched game's menu, worked by its buttons, with the test's own level
// files and no program started for a link.
class MenuControllerTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    URLOpener::install(&opener);
  }
  void TearDown() override {
    URLOpener::install(nullptr);
    GameTest::TearDown();
  }

  void start() {
    ASSERT_TRUE(launch().ready()) << game->error();
    levels.use();
    // The intro was seen: the first session stays on the menu.
    KVBPreferences::setAttemptsForPackLevel(1, 0, 0);
    ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_MENU));
    menu = game->menu();
    ASSERT_NE(menu, nullptr);
  }
  View* view() { return menu->activeView(); }
  // One frame places everything, then the button of the active view is tapped.
  bool tapButton(int buttonID) {
    game->frames(1);
    GenericButton* button = findButton(view(), buttonID);
    return button != nullptr && tapOn(*view(), *button);
  }
  // A tap on the level select's tile of that level; whether it was taken.
  bool tapLevel(int levelIndex) {
    game->frames(1);
    BaseElement* tile = findElement(view(), [levelIndex](BaseElement* e) {
      auto* area = dynamic_cast<TouchBaseElement*>(e);
      return area != nullptr && area->bid == MENU_BUTTON_LEVEL + levelIndex;
    });
    if (tile == nullptr) return false;
    const float x = tile->drawX + tile->width / 2;
    const float y = tile->drawY + tile->height / 2;
    const bool taken = view()->onTouchDownXY(x, y);
    view()->onTouchUpXY(x, y);
    return taken;
  }
  // The level select of box 0, as the player reaches it.
  void openLevelSelect() {
    menu->pack = 0;
    menu->preLevelSelect();
    menu->showView(MENU_VIEW_LEVEL_SELECT);
  }

  RecordingOpener opener;
  FixtureResourceFolder levels;
  MenuController* menu = nullptr;
};

TEST_F(MenuControllerTest, TheMenuOpensOnTheMainMenuWithItsButtons) {
  start();
  EXPECT_EQ(menu->activeViewID(), MENU_VIEW_MAIN);
  for (int id :
       {MENU_BUTTON_PLAY, MENU_BUTTON_CARTOONS, MENU_BUTTON_DRAWINGS, MENU_BUTTON_OPTIONS}) {
    EXPECT_NE(findButton(view(), id), nullptr) << id;
  }
  EXPECT_NE(view()->getChildWithName("logoCandy"), nullptr);
  EXPECT_EQ(shownTexts(view())[0], gameString(gameStringID(0)));
}

// Each button leads to its view (the tests' game has a cloud store, so the
// reset question is reached through the progress view).
TEST_F(MenuControllerTest, EachButtonLeadsToItsView) {
  start();
  P::setSeasonUnlockedUnlocked(1, true);
  menu->recreateSeasonsPackSelect();
  const struct {
    int from;
    int button;
    int to;
  } cases[] = {
      {MENU_VIEW_MAIN, MENU_BUTTON_OPTIONS, MENU_VIEW_OPTIONS},
      {MENU_VIEW_OPTIONS, MENU_BUTTON_ABOUT, MENU_VIEW_ABOUT},
      {MENU_VIEW_ABOUT, MENU_BUTTON_CREDITS, MENU_VIEW_CREDITS},
      {MENU_VIEW_CREDITS, MENU_BUTTON_BACK_TO_ABOUT, MENU_VIEW_ABOUT},
      {MENU_VIEW_ABOUT, MENU_BUTTON_BACK_TO_OPTIONS, MENU_VIEW_OPTIONS},
      {MENU_VIEW_OPTIONS, MENU_BUTTON_PROGRESS, MENU_VIEW_PROGRESS},
      {MENU_VIEW_PROGRESS, MENU_BUTTON_RESET, MENU_VIEW_RESET},
      {MENU_VIEW_RESET, MENU_BUTTON_RESET_NO, MENU_VIEW_PROGRESS},
      {MENU_VIEW_RESET, MENU_BUTTON_BACK_TO_PROGRESS, MENU_VIEW_PROGRESS},
      {MENU_VIEW_OPTIONS, MENU_BUTTON_BACK_TO_MAIN, MENU_VIEW_MAIN},
      {MENU_VIEW_PROGRESS, MENU_BUTTON_CLOUD, MENU_VIEW_CLOUD},
      {MENU_VIEW_CLOUD, MENU_BUTTON_BACK_TO_PROGRESS, MENU_VIEW_PROGRESS},
      {MENU_VIEW_PROGRESS, MENU_BUTTON_BACK_TO_OPTIONS, MENU_VIEW_OPTIONS},
      {MENU_VIEW_MAIN, MENU_BUTTON_DRAWINGS, MENU_VIEW_DRAWINGS},
      {MENU_VIEW_DRAWINGS, MENU_BUTTON_BACK_TO_MAIN, MENU_VIEW_MAIN},
      {MENU_VIEW_SEASON_SELECT, MENU_BUTTON_SEASON + 1, MENU_VIEW_PACK_SELECT + 1},
      {MENU_VIEW_PACK_SELECT + 1, MENU_BUTTON_BACK_TO_SEASONS, MENU_VIEW_SEASON_SELECT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    menu->showView(c.from);
    EXPECT_TRUE(tapButton(c.button));
    game->frames(40);  // a list passes a tap on to its buttons 0.2 s later
    EXPECT_EQ(menu->activeViewID(), c.to);
  }
}

// The album's pictures are not loaded with the menu: they are there while
// the album is open and go when the player leaves it.
TEST_F(MenuControllerTest, TheAlbumsPicturesAreLoadedOnlyWhileItIsOpen) {
  start();
  ResourceMgr* resources = Application::sharedResourceMgr();
  ASSERT_NE(resources, nullptr);
  const auto loaded = [&](int id) {
    return resources->hasResource(KVBResourceMgr::mapResource(id));
  };
  const int albumIds[] = {458, 462, 482, 483, 484, 485};
  EXPECT_TRUE(loaded(486)) << "the age question stays with the menu";
  for (int id : albumIds) EXPECT_FALSE(loaded(id)) << id;
  EXPECT_EQ(menu->getView(MENU_VIEW_DRAWINGS), nullptr);

  EXPECT_TRUE(tapButton(MENU_BUTTON_DRAWINGS));
  game->frames(2);
  ASSERT_EQ(menu->activeViewID(), MENU_VIEW_DRAWINGS);
  for (int id : albumIds) EXPECT_TRUE(loaded(id)) << id;

  EXPECT_TRUE(tapButton(MENU_BUTTON_BACK_TO_MAIN));
  game->frames(2);
  EXPECT_EQ(menu->activeViewID(), MENU_VIEW_MAIN);
  EXPECT_EQ(menu->getView(MENU_VIEW_DRAWINGS), nullptr);
  for (int id : albumIds) EXPECT_FALSE(loaded(id)) << id;
}

// The selects' pictures and views are not made with the menu: they are there
// while the season select, a box list or a level select is shown, and go when
// the player is back on the main menu, whose own pictures stay.
TEST_F(MenuControllerTest, TheSelectsPicturesAreLoadedOnlyWhileOneIsOpen) {
  start();
  ResourceMgr* resources = Application::sharedResourceMgr();
  ASSERT_NE(resources, nullptr);
  const auto loaded = [&](int id) {
    return resources->hasResource(KVBResourceMgr::mapResource(id));
  };
  const int selectIds[] = {124, 125, 131, 134, 135, 136, 137, 138};
  const int mainMenuIds[] = {126, 127, 128, 129};
  const auto expectClosed = [&] {
    for (int id : selectIds) EXPECT_FALSE(loaded(id)) << id;
    for (int id : mainMenuIds) EXPECT_TRUE(loaded(id)) << id;
    for (int v : {MENU_VIEW_SEASON_SELECT, MENU_VIEW_PACK_SELECT, MENU_VIEW_LEVEL_SELECT}) {
      EXPECT_EQ(menu->getView(v), nullptr) << v;
    }
  };
  expectClosed();

  EXPECT_TRUE(tapButton(MENU_BUTTON_PLAY));
  game->frames(2);
  ASSERT_EQ(menu->activeViewID(), MENU_VIEW_SEASON_SELECT);
  for (int id : selectIds) EXPECT_TRUE(loaded(id)) << id;
  EXPECT_NE(menu->getView(MENU_VIEW_PACK_SELECT + 2), nullptr);
  EXPECT_TRUE(tapButton(MENU_BUTTON_BACK_TO_MAIN));
  game->frames(2);
  EXPECT_EQ(menu->activeViewID(), MENU_VIEW_MAIN);
  expectClosed();

  openLevelSelect();
  game->frames(2);
  ASSERT_EQ(menu->activeViewID(), MENU_VIEW_LEVEL_SELECT);
  for (int id : selectIds) EXPECT_TRUE(loaded(id)) << id;
  menu->showView(MENU_VIEW_MAIN);
  game->frames(2);
  expectClosed();
}

// The about view's links open the pages of the string table; the sister
// application's store page comes from the store-URL template.
TEST_F(MenuControllerTest, LinksOpenTheirPagesAndNothingElse) {
  start();
  menu->onButtonPressed(MENU_BUTTON_PRIVACY_LINK);
  menu->onButtonPressed(MENU_BUTTON_TERMS_LINK);
  menu->onButtonPressed(MENU_BUTTON_PROMO_BANNER);
  menu->openInternalLink("https://example.org/news");
  menu->openInternalLink("lk:app:org.example.other");
  menu->openInternalLink("lk:app:1;rm -rf");
  menu->openInternalLink("file:///etc/passwd");
  menu->openInternalLink("http://example.org/a b");
  EXPECT_EQ(opener.opened,
            (std::vector<std::string>{gameString(gameStringID(95)), gameString(gameStringID(96)),
                                      "https://apps.marrowbell.org/app/id1000000001",
                                      "https://example.org/news",
                                      "https://apps.marrowbell.org/app/idorg.example.other"}));
}

// The follow button waits behind the processing overlay; a follow that
// cannot be made opens the account's page, a made one thanks the player.
TEST_F(MenuControllerTest, TheFollowButtonFollowsOrOpensTheAccountsPage) {
  start();
  SocialNetworksRequester& social = SocialNetworksRequester::sharedInstance();
  social.setTransport([](HTTPRequest&&, std::function<void(long)> done) {
    MainThreadQueue::shared().post([done] { done(403); });
  });
  menu->onButtonPressed(MENU_BUTTON_MICROBLOG);
  EXPECT_NE(view()->getChildWithName("processing"), nullptr);
  game->frames(2);
  EXPECT_EQ(view()->getChildWithName("processing"), nullptr);
  EXPECT_EQ(opener.opened, std::vector<std::string>{"https://microblog.example.org/gulpogame"})
      << "no account on the device";

  ASSERT_TRUE(social.accountStore().addAccount(AccountStore::MICROBLOG, {"player", "t"}));
  menu->onButtonPressed(MENU_BUTTON_MICROBLOG);
  game->frames(2);
  EXPECT_EQ(opener.opened.size(), 1u);
  EXPECT_NE(view()->getChildWithName("alert"), nullptr);
  social.setTransport(nullptr);
  quit();
  EXPECT_EQ(social.delegate(), nullptr);
}

// The achievements and leaderboards need a signed-in player; without one an
// alert says how to sign in.
TEST_F(MenuControllerTest, GameCenterButtonsNeedASignedInPlayer) {
  start();
  game->root().startAdultTracking();
  AchievementsService::shared().signOut();
  game->frames(2);
  menu->showView(MENU_VIEW_OPTIONS);
  for (int button : {MENU_BUTTON_ACHIEVEMENTS, MENU_BUTTON_LEADERBOARDS}) {
    menu->onButtonPressed(button);
    EXPECT_NE(view()->getChildWithName("alert"), nullptr) << button;
    view()->removeChildWithName("alert");
  }
  AchievementsService::shared().signIn();
  game->frames(2);
  menu->onButtonPressed(MENU_BUTTON_ACHIEVEMENTS);
  EXPECT_EQ(view()->getChildWithName("alert"), nullptr);
}

TEST_F(MenuControllerTest, TheCartoonsButtonsLeaveForTheGallery) {
  const struct {
    int button;
    int request;
  } cases[] = {{MENU_BUTTON_CARTOONS, GALLERY_FROM_MAIN_MENU},
               {MENU_BUTTON_CARTOONS_TILE, GALLERY_FROM_SEASON_SELECT}};
  for (const auto& c : cases) {
    start();
    menu->onButtonPressed(c.button);
    EXPECT_EQ(menu->vpTransition, c.request);
    EXPECT_TRUE(game->framesUntilActive(ROOT_CHILD_GALLERY));
    quit();
  }
}

// The switches are saved at once and the options built again show them.
TEST_F(MenuControllerTest, TheSoundAndMusicSwitchesAreSaved) {
  start();
  menu->showView(MENU_VIEW_OPTIONS);
  ASSERT_TRUE(P::sharedGetBooleanForKey("SOUND_ON"));
  ASSERT_TRUE(P::sharedGetBooleanForKey("MUSIC_ON"));
  for (const char* key : {"SOUND_ON", "MUSIC_ON"}) {
    SCOPED_TRACE(key);
    const int button = std::string(key) == "SOUND_ON" ? MENU_BUTTON_SOUND : MENU_BUTTON_MUSIC;
    auto* toggle = dynamic_cast<ToggleButton*>(findElement(view(), [button](BaseElement* e) {
      auto* t = dynamic_cast<ToggleButton*>(e);
      return t != nullptr && t->buttonID == button;
    }));
    ASSERT_NE(toggle, nullptr);
    game->frames(1);
    EXPECT_TRUE(tapOn(*view(), *toggle));
    EXPECT_FALSE(P::sharedGetBooleanForKey(key));
  }
  quit();
  start();
  EXPECT_FALSE(P::sharedGetBooleanForKey("SOUND_ON"));
  EXPECT_FALSE(P::sharedGetBooleanForKey("MUSIC_ON"));
  int off = 0;
  findElement(menu->getView(MENU_VIEW_OPTIONS), [&off](BaseElement* e) {
    auto* t = dynamic_cast<ToggleButton*>(e);
    off += t != nullptr && t->on() ? 1 : 0;  // showing the crossed icon
    return false;
  });
  EXPECT_EQ(off, 2) << "both switches start crossed out";
}

// The language button goes through the locales the string table ships, in
// its fixed order; the views are built again in the new language on the
// next frame.
TEST_F(MenuControllerTest, ALanguageChangeRebuildsEveryViewInTheNewLanguage) {
  start();
  auto* strings = dynamic_cast<Strings*>(
      Application::sharedResourceMgr()->getResource(GAME_STRINGS_RESOURCE).get());
  ASSERT_NE(strings, nullptr);
  // A table that ships only these three languages.
  std::erase_if(strings->locales, [](const auto& locale) { return locale.first != "en"; });
  for (const char* locale : {"ru", "zh"}) {
    Ref<LocaleSet> set = create<LocaleSet>();
    set->setStringAtIndex(std::string("Play-") + locale, 0);
    strings->locales[locale] = set;
  }
  const struct {
    const char* before;
    const char* after;
    const char* play;
  } cases[] = {{"en", "ru", "Play-ru"},
               {"ru", "zh", "Play-zh"},
               {"zh", "en", "Play"},
               {"xx", "ru", "Play-ru"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    setCurrentLocale(c.before);
    Application::sharedAppSettings()->setString(SETTING_LOCALE, c.before);
    Ref<View> mainBefore = menu->getView(MENU_VIEW_MAIN);
    menu->showView(MENU_VIEW_OPTIONS);
    ASSERT_TRUE(tapButton(MENU_BUTTON_LANGUAGE));
    EXPECT_EQ(menu->activeViewID(), MENU_VIEW_EMPTY);
    EXPECT_EQ(currentLocale(), c.after);
    EXPECT_EQ(P::sharedGetStringForKey("PREFS_LOCALE").asString(), c.after);
    // Menu views change through the root's fade: the menu is updated again,
    // and changes the language, once it is over.
    for (int i = 0; i < 120 && menu->activeViewID() != MENU_VIEW_OPTIONS; ++i) game->frames(1);
    EXPECT_EQ(menu->activeViewID(), MENU_VIEW_OPTIONS);
    EXPECT_NE(menu->getView(MENU_VIEW_MAIN), mainBefore.get());
    EXPECT_EQ(shownTexts(menu->getView(MENU_VIEW_MAIN))[0], c.play);
  }
}

// The reset question's yes counts only when held for 3 s; then every level
// and drawing goes back to the first run, on disk too, the last good copy of
// the preferences included.
TEST_F(MenuControllerTest, ResetWipesProgressOnlyWhenHeldForThreeSeconds) {
  start();
  P::setStarsForPackLevel(3, 0, 0);
  P::setStarsForPackLevel(2, 0, 1);
  Preferences::sharedSavePreferences();
  menu->showView(MENU_VIEW_RESET);
  game->frames(1);
  TimedButton* yes = dynamic_cast<TimedButton*>(findButton(view(), MENU_BUTTON_RESET_YES));
  ASSERT_NE(yes, nullptr);
  const float x = yes->drawX + yes->width / 2;
  const float y = yes->drawY + yes->height / 2;

  view()->onTouchDownXY(x, y);
  game->frames(170);  // 2.8 s
  view()->onTouchUpXY(x, y);
  EXPECT_EQ(menu->activeViewID(), MENU_VIEW_RESET);
  EXPECT_EQ(P::getStarsForPackLevel(0, 0), 3);

  view()->onTouchDownXY(x, y);
  game->frames(185);
  view()->onTouchUpXY(x, y);
  EXPECT_EQ(menu->activeViewID(), MENU_VIEW_PROGRESS);
  EXPECT_EQ(P::getStarsForPackLevel(0, 0), 0);
  EXPECT_EQ(P::getStarsForPackLevel(0, 1), 0);
  for (const char* file : {"preferences.plist", "preferences.plist.last-good"}) {
    EXPECT_EQ(UserDefaults(data.file(file)).objectForKey("STARS_0_0").asInteger(), 0) << file;
  }
}

// A level button on the level select hands the level file to the root
// controller through the map picker, and the level screen follows.
TEST_F(MenuControllerTest, ALevelStartsThroughTheRootControllerWithItsFile) {
  levels.writeLevel(0, 0, fixtureLevelText());
  start();
  openLevelSelect();
  ASSERT_TRUE(tapLevel(0));
  ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_GAME));
  KVBRootController& root = game->root();
  EXPECT_EQ(root.getPack(), 0);
  EXPECT_EQ(root.getLevel(), 0);
  EXPECT_EQ(root.getMapName(), "1_1.xml");
  ASSERT_NE(root.getMap(), nullptr);
  EXPECT_EQ(root.getMap()->name, "level");
  EXPECT_FALSE(root.isPicker());
  EXPECT_FALSE(root.isSurvival());
}

// Play in the first session, before the first level was tried, shows the
// intro movie and then starts the first level; later it opens the season
// select. The frame that starts the movie loads none of the selects'
// pictures: the movie view would let them go at once.
TEST_F(MenuControllerTest, PlayStartsTheFirstLevelAfterTheIntroOnlyAtFirst) {
  levels.writeLevel(0, 0, fixtureLevelText());
  start();
  P::setAttemptsForPackLevel(0, 0, 0);
  ASSERT_TRUE(tapButton(MENU_BUTTON_PLAY));
  EXPECT_EQ(menu->activeViewID(), MENU_VIEW_MOVIE);
  EXPECT_TRUE(menu->replayingIntroMovie);
  EXPECT_FALSE(Application::sharedResourceMgr()->hasResource(KVBResourceMgr::mapResource(124)));
  EXPECT_EQ(menu->getView(MENU_VIEW_LEVEL_SELECT), nullptr);
  ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_GAME, 600)) << "the intro, then the level";
  EXPECT_EQ(game->root().getMapName(), "1_1.xml");

  quit();
  start();
  P::setAttemptsForPackLevel(1, 0, 0);
  ASSERT_TRUE(tapButton(MENU_BUTTON_PLAY));
  EXPECT_EQ(menu->activeViewID(), MENU_VIEW_SEASON_SELECT);
}

// A level file that is missing or does not parse is not handed on: the
// player stays on the level select and can go on. One that is not the
// shipped one marks the progress as tampered with and starts.
TEST_F(MenuControllerTest, ALevelThatFailsToLoadLeavesThePlayerOnTheLevelSelect) {
  const std::string good = fixtureLevelText();
  const std::string digest = md5HexString(good);
  std::vector<const char*> shipped(LevelDigests::kCount, nullptr);
  shipped[0] = digest.c_str();
  const struct {
    const char* what;
    const char* text;  // null: no file
  } cases[] = {{"missing", nullptr}, {"broken", "<map><gulpo x='1'"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir installation;
    Paths::setDataDir(installation.path());
    UserDefaults::resetStandardUserDefaults();
    FixtureResourceFolder folder;
    if (c.text != nullptr) {
      folder.writeLevel(0, 0, c.text);
    } else {
      folder.removeLevel(0, 0);
    }
    start();
    folder.use();
    LevelDigests::replaceTable(shipped);
    openLevelSelect();
    AssertionCapture reports;
    ASSERT_TRUE(tapLevel(0));
    game->frames(60);  // the level select closes in 0.3 s
    EXPECT_EQ(game->root().activeChildID(), ROOT_CHILD_MENU);
    EXPECT_EQ(menu->controllerState(), CONTROLLER_ACTIVE);
    EXPECT_EQ(menu->activeViewID(), MENU_VIEW_LEVEL_SELECT);
    EXPECT_FALSE(menu->blockTouches);
    EXPECT_EQ(game->root().getMap(), nullptr);
    int refused = 0;
    for (const std::string& message : reports.messages()) {
      refused += message.rfind("Level not started", 0) == 0 ? 1 : 0;
      EXPECT_NE(message, "Assert") << "the menu and the map picker stay consistent";
    }
    EXPECT_EQ(refused, 1);
    EXPECT_TRUE(tapButton(MENU_BUTTON_BACK_TO_BOXES)) << "the level select still takes taps";
    EXPECT_FALSE(KVBRootController::isHacked());
    quit();
    LevelDigests::replaceTable({});
  }

  FixtureResourceFolder folder;
  folder.writeLevel(
      0, 0, "<level><objects><candy x='160' y='100'/><target x='160' y='401'/></objects></level>");
  start();
  folder.use();
  LevelDigests::replaceTable(shipped);
  openLevelSelect();
  ASSERT_TRUE(tapLevel(0));
  EXPECT_TRUE(game->framesUntilActive(ROOT_CHILD_GAME, 600)) << "an altered level is played";
  EXPECT_TRUE(KVBRootController::isHacked());
  LevelDigests::replaceTable({});
}

TEST_F(MenuControllerTest, LevelFilesAreNamedOnlyForTheShippedBoxesAndLevels) {
  const struct {
    int pack;
    int level;
    const char* name;
  } cases[] = {{0, 0, "1_1.xml"}, {9, 24, "10_25.xml"}, {16, 24, "17_25.xml"},
               {17, 0, ""},       {-1, 0, ""},          {0, 25, ""}};
  AssertionCapture reports;
  for (const auto& c : cases) {
    EXPECT_EQ(MapPickerController::getLevelNameForPackLevel(c.pack, c.level), c.name);
  }
  EXPECT_EQ(reports.count(), 3);
}

// A stored position past the end of the season's list (its boxes and the
// next season's tile) rests it on its first box.
TEST_F(MenuControllerTest, TheLastBoxOfASeasonIsOnlyAPlaceOnItsList) {
  start();
  menu->showView(MENU_VIEW_SEASON_SELECT);
  const struct {
    int stored;
    int shown;
  } cases[] = {{0, 0}, {4, 4}, {5, 5}, {6, 0}, {19, 0}};
  for (const auto& c : cases) {
    P::setLastPackForSeason(c.stored, 0);
    EXPECT_EQ(menu->getLastPackForSeason(0), c.shown) << c.stored;
  }
}

// Keeps every analytics event sent.
class EventLog : public AnalyticsEvents {
public:
  EventLog() { install(this); }
  ~EventLog() override { install(nullptr); }
  void logEvent(const std::string& name, const PlistValue::Dictionary& parameters) override {
    events.emplace_back(name, parameters);
  }
  std::vector<std::pair<std::string, PlistValue::Dictionary>> events;
};

// The menu's screens and buttons report the player's way through the menus
// with the parameters the analytics expect, one step after the other.
TEST_F(MenuControllerTest, TheMenusStepsAreLoggedWithTheirParameters) {
  start();
  P::setStarsForPackLevel(2, 0, 1);
  using D = PlistValue::Dictionary;
  const auto press = [this](int buttonID) {
    return [this, buttonID] { menu->onButtonPressed(buttonID); };
  };
  const auto show = [this](int viewID) { return [this, viewID] { menu->showView(viewID); }; };
  const auto on = [](const char* key) {
    return PlistValue(Preferences::sharedGetBooleanForKey(key));
  };
  struct Step {
    std::function<void()> act;
    const char* event;
    std::function<D()> parameters;  // read after the step
  };
  const Step steps[] = {
      {show(MENU_VIEW_MAIN), "MMENU_SCREEN_SHOWN",
       [] {
         return D{{"version", PlistValue(applicationInfo().bundleVersion)},
                  {"first_time", PlistValue(P::isFirstLaunch())}};
       }},
      {press(MENU_BUTTON_LOGO_CANDY), "MMENU_CANDY_PRESSED", [] { return D{}; }},
      {press(MENU_BUTTON_MICROBLOG), "MMENU_TWITTER_PRESSED", [] { return D{}; }},
      {press(MENU_BUTTON_SOCIAL_PAGE), "MMENU_FACEBOOK_PRESSED", [] { return D{}; }},
      {press(MENU_BUTTON_DRAWINGS), "MMENU_DRAWBT_PRESSED", [] { return D{}; }},
      {press(MENU_BUTTON_OPTIONS), "MMENU_SETBT_PRESSED", [] { return D{}; }},
      {press(MENU_BUTTON_SOUND), "SETSCR_SOUNDBT_PRESSED",
       [&] {
         return D{{"sound_on", on("SOUND_ON")}};
       }},
      {press(MENU_BUTTON_MUSIC), "SETSCR_MUSICBT_PRESSED",
       [&] {
         return D{{"music_on", on("MUSIC_ON")}};
       }},
      {press(MENU_BUTTON_ABOUT), "SETSCR_ABOUTBT_PRESSED", [] { return D{}; }},
      {press(MENU_BUTTON_PROGRESS), "SETSCR_PROGRESSBT_PRESSED", [] { return D{}; }},
      {press(MENU_BUTTON_CLOUD_YES), "SETSCR_ICLOUD_ENABLED", [] { return D{}; }},
      {press(MENU_BUTTON_LEADERBOARDS), "SETSCR_LEADERBOARDS_PRESSED", [] { return D{}; }},
      {press(MENU_BUTTON_ACHIEVEMENTS), "SETSCR_ACHIEVEMENTS_PRESSED", [] { return D{}; }},
      {press(MENU_BUTTON_PLAY), "MMENU_PLAYBT_PRESSED", [] { return D{}; }},
      {show(MENU_VIEW_SEASON_SELECT), "SEASONSEL_SCREEN_SHOWN", [] { return D{}; }},
      {press(MENU_BUTTON_SEASON + 1), "SEASONSEL_SEASON_PRESSED",
       [] {
         return D{{"season_id", PlistValue("1")}};
       }},
      {press(MENU_BUTTON_SEASON + 1), "BOXSEL_SCREEN_SHOWN",
       [] {
         return D{{"season", PlistValue(1)}, {"screen_number", PlistValue(0)}};
       }},
      {press(MENU_BUTTON_PROMO_BANNER), "BOXSEL_BANNER_PRESSED",
       [] {
         return D{{"location", PlistValue("bottom")}, {"banner_id", PlistValue("0")}};
       }},
      {press(MENU_BUTTON_SUPERPOWERS), "BOXSEL_GETSUPPOWBT_PRESSED", [] { return D{}; }},
      {press(MENU_BUTTON_SUPERPOWERS), "SUPPOWSCR_SCREEN_SHOWN",
       [] {
         return D{{"tab", PlistValue("sp")}};
       }},
      {press(MENU_BUTTON_HINTS), "SUPPOWSCR_SCREEN_SHOWN",
       [] {
         return D{{"tab", PlistValue("hint")}};
       }},
      {press(MENU_BUTTON_MAGNETS), "SUPPOWSCR_SCREEN_SHOWN",
       [] {
         return D{{"tab", PlistValue("magnet")}};
       }},
      {press(MENU_BUTTON_BOX + 6), "BOXSEL_BOX_PRESSED",
       [] {
         return D{{"box_id", PlistValue(6)}, {"box_unlocked", PlistValue(false)}};
       }},
      {press(MENU_BUTTON_BOX_MISSING_OK), "BOXSEL_MISSING-OK_PRESSED",
       [this] {
         return D{{"box_id", PlistValue(menu->currentPackIndex)}};
       }},
      {press(MENU_BUTTON_BOX), "BOXSEL_BOX_PRESSED",
       [] {
         return D{{"box_id", PlistValue(0)}, {"box_unlocked", PlistValue(true)}};
       }},
      {press(MENU_BUTTON_BOX), "LEVSEL_SCREEN_SHOWN",
       [] {
         return D{{"box_id", PlistValue(0)}};
       }},
      {press(MENU_BUTTON_SUPERPOWERS), "LEVSEL_GETSUPPOWBT_PRESSED",
       [] {
         return D{{"box_id", PlistValue(0)}};
       }},
      {press(MENU_BUTTON_BACK_TO_BOXES), "LEVSEL_BACKBT_PRESSED", [] { return D{}; }},
      {[this] {
         menu->pack = 0;
         menu->preLevelSelect();
         menu->onButtonPressed(MENU_BUTTON_LEVEL + 1);
       },
       "LEVSEL_LEVEL_PRESSED",
       [] {
         return D{{"alredy_won", PlistValue(true)},
                  {"box_id", PlistValue(0)},
                  {"level_id", PlistValue(1)}};
       }},
      {[this] {
         menu->showNewCartoonPopup();
         menu->onButtonPressed(MENU_BUTTON_CARTOON_CLOSE);
       },
       "CARTOONPOPUP_CLOSEBT_PRESSED",
       [] {
         return D{{"cartoonscr_seen", PlistValue(P::getUserSawVideoplayer())}};
       }},
      {press(MENU_BUTTON_LANGUAGE), "SETSCR_LANGBT_PRESSED",
       [] {
         return D{{"lang_id", PlistValue("ru")}};
       }},
      {press(MENU_BUTTON_RESET_YES), "SETSCR_RESET_APPLIED", [] { return D{}; }},
      {press(MENU_BUTTON_CARTOONS), "MMENU_CARTOONBT_PRESSED", [] { return D{}; }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.event);
    EventLog log;
    step.act();
    const auto sent = std::find_if(log.events.begin(), log.events.end(),
                                   [&](const auto& event) { return event.first == step.event; });
    ASSERT_NE(sent, log.events.end());
    EXPECT_EQ(sent->second, step.parameters());
  }
}

}  // namespace
