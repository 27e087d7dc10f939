#include "classes/root/KVBRootController.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>

#include "GameCenter/GameCenter.h"
#include "banners/ServerConfigManager.h"
#include "classes/VideoPlayer/GalleryController.h"
#include "classes/app/LaunchedGame.h"
#include "classes/menu/MapPickerController.h"
#include "classes/play/GameController.h"
#include "classes/progress/DailyRewardServerConfig.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/resources/ResourcePacks.h"
#include "classes/root/KVBLoadingView.h"
#include "classes/root/LoadingController.h"
#include "classes/services/BannerFeedParameters.h"
#include "classes/widgets/ElementTree.h"
#include "support/LoopbackServer.h"
#include "support/ScopedEnv.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/Dispatch.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/support/Texture2D.h"
#include "tillerkit/visual/GenericButton.h"
#include "tillerkit/visual/View.h"

namespace {

using Ids = std::vector<int>;

// First ids of packs.
constexpr int kStartup = 0;
constexpr int kSounds = 43;
constexpr int kInterface = 5;
constexpr int kMusic = 388;
constexpr int kMenu1 = 119;
constexpr int kMenu2 = 126;    // the main menu's pictures
constexpr int kSelects = 124;  // the season, box and level selects'
// The age question, loaded at a start that may ask it (not again when the
// menu comes back); the album loads when it opens.
constexpr int kMenu3 = 486;
constexpr int kGallery = 139;
constexpr int kLevelObjects = 161;
constexpr int kGame = 215;
constexpr int kPollen = 283;
constexpr int kResultText = 390;
constexpr int kCover0 = 318;
// The booster popups' pictures: loaded when a popup first asks for them,
// freed with the screen.
constexpr int kBoosterPopups = 21;
// The same for the loading screen's progress pictures, freed when it hands
// over, and for what a level shows only when asked (the hint's glow first).
constexpr int kLoadingPicture = 8;
constexpr int kLevelPicturesOnRequest = 235;
constexpr int kHintGlow = 239;

Ids boxes() {
  Ids ids;
  for (int b = 0; b < 17; ++b) ids.push_back(284 + 2 * b);
  return ids;
}

Ids covers() {
  Ids ids;
  for (int b = 0; b < 17; ++b) ids.push_back(318 + b);
  return ids;
}

Ids concat(Ids a, const Ids& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class KVBRootControllerTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    const int played[][2] = {{3, 4}, {0, 0}, {5, 1}, {2, 24}, {4, 24}, {16, 24}};
    for (const auto& [pack, level] : played) levels.writeLevel(pack, level, fixtureLevelText());
  }

  // Launches and runs until the menu is shown (the start-up screen is gone).
  LaunchedGame& launchToMenu() {
    LaunchedGame& running = launch();
    EXPECT_TRUE(running.ready()) << running.error();
    levels.use();
    EXPECT_TRUE(running.framesUntilActive(ROOT_CHILD_MENU));
    return running;
  }

  // The player picks the level on its box's level select (whose cover the
  // menu loads, with the selects' pictures unless they are there); the menu
  // starts it through its map picker.
  void chooseLevel(int pack, int level) {
    MenuController* menu = game->menu();
    menu->pack = pack;
    menu->preLevelSelect();
    menu->showView(MENU_VIEW_LEVEL_SELECT);
    menu->level = level;
    menu->startLevel();
  }

  // Runs until the screen is shown, with the packs asked for on the way.
  void expectTransition(const std::function<void()>& leave, int screen, const Ids& freed,
                        const Ids& loaded) {
    game->resources()->forget();
    leave();
    ASSERT_TRUE(game->framesUntilActive(screen));
    EXPECT_EQ(game->resources()->freed, freed);
    EXPECT_EQ(game->resources()->loaded, loaded);
  }

  GameController* level() {
    return dynamic_cast<GameController*>(game->root().getChild(ROOT_CHILD_GAME));
  }
  GalleryController* gallery() {
    return dynamic_cast<GalleryController*>(game->root().getChild(ROOT_CHILD_GALLERY));
  }

  FixtureResourceFolder levels;
};

TEST_F(KVBRootControllerTest, TheStartUpScreenLoadsTheMenuAndGoesToTheMenu) {
  LaunchedGame& running = launch();
  ASSERT_TRUE(running.ready()) << running.error();
  EXPECT_EQ(running.root().activeChildID(), ROOT_CHILD_STARTUP);
  EXPECT_EQ(running.resources()->loaded,
            (Ids{kStartup, kSounds, kInterface, kMenu1, kMenu2, kMenu3, kMusic}));
  running.resources()->forget();
  ASSERT_TRUE(running.framesUntilActive(ROOT_CHILD_MENU));
  EXPECT_EQ(running.resources()->freed, Ids{kStartup});
  EXPECT_EQ(running.root().getChild(ROOT_CHILD_STARTUP), nullptr);
  // The loading screen is made in the frame after the menu's first.
  EXPECT_EQ(running.root().loadingController(), nullptr);
  running.frames(1);
  EXPECT_NE(running.root().loadingController(), nullptr);
  EXPECT_EQ(KVBPreferences::getGameSessionsCount(), 1);
  // The booster popups' pictures come when a popup first asks for them.
  EXPECT_FALSE(running.resources()->isLoaded(kBoosterPopups));
  EXPECT_NE(KVBResourceMgr::sharedGetResource(kBoosterPopups), nullptr);
  EXPECT_TRUE(running.resources()->isLoaded(kBoosterPopups));
  EXPECT_FALSE(running.resources()->isLoaded(kLoadingPicture));

  // Once the age question is settled, a later start does not load its
  // pictures: it is asked at start-up only.
  KVBPreferences::setAgeRestrictionsProcessed();
  KVBPreferences::sharedSavePreferences();
  quit();
  LaunchedGame& later = launch();
  ASSERT_TRUE(later.ready()) << later.error();
  EXPECT_EQ(later.resources()->loaded,
            (Ids{kStartup, kSounds, kInterface, kMenu1, kMenu2, kMusic}));
}

// What start-up decodes ahead, before the launch has set the device flags,
// is what the launch then loads on every screen: the first frame's pictures
// (the start-up pack), then the PNGs of the start-up screen's batch in its
// order (its other pictures are not decoded whole).
TEST_F(KVBRootControllerTest, TheStartUpPicturesDecodedAheadAreTheOnesTheStartUpLoads) {
  for (const DeviceProfile& device : DeviceProfile::all()) {
    LaunchedGame& running = launch({}, device.name.data());
    ASSERT_TRUE(running.ready()) << running.error();
    const std::vector<std::vector<int>>& packs = running.resources()->mappedPacks;
    ASSERT_EQ(running.resources()->loaded.front(), kStartup);
    // The age question's pictures, loaded only by a start that may ask it,
    // are decoded with the batch.
    const int ageQuestion[] = {KVBResourceMgr::mapResource(486), KVBResourceMgr::mapResource(487)};
    std::vector<std::string> loaded;
    for (std::size_t pack = 0; pack < packs.size(); ++pack) {
      for (int id : packs[pack]) {
        if (std::ranges::find(ageQuestion, id) != std::end(ageQuestion)) continue;
        const std::string file = KVBResourceMgr::resourceTable()[static_cast<std::size_t>(id)].path;
        if (pack > 0 && !file.ends_with(".png")) continue;
        loaded.push_back(ResourceMgr::fullPathFromRelativePath(file).value_or(""));
      }
    }
    EXPECT_GT(loaded.size(), packs.front().size()) << device.name;
    EXPECT_EQ(KVBResourceMgr::startupPictureFiles(device), loaded) << device.name;
  }
}

// The launch picture has the shape of the screen it is shown on, so that
// covering the screen cuts none of it (the loading bar's slot at its foot).
TEST_F(KVBRootControllerTest, TheLaunchPictureHasTheShapeOfEveryScreen) {
  constexpr int kLaunchPicture = 0;
  for (const DeviceProfile& device : DeviceProfile::all()) {
    LaunchedGame& running = launch({}, device.name.data());
    ASSERT_TRUE(running.ready()) << running.error();
    ResourceMgr& resources = *Application::sharedResourceMgr();
    ASSERT_TRUE(resources.loadResource(kLaunchPicture));
    Ref<Texture2D> picture = refCast<Texture2D>(resources.getResource(kLaunchPicture));
    ASSERT_NE(picture, nullptr) << device.name;
    EXPECT_FLOAT_EQ(static_cast<float>(picture->realWidth()) * SCREEN_HEIGHT,
                    static_cast<float>(picture->realHeight()) * SCREEN_WIDTH)
        << device.name << ": " << picture->realWidth() << " x " << picture->realHeight();
  }
}

// Each screen change frees the packs of the screen that goes and loads those
// of the one that comes; a level from the menu loads its box's background.
TEST_F(KVBRootControllerTest, EachTransitionFreesAndLoadsItsPacks) {
  launchToMenu();
  KVBRootController& root = game->root();
  const Ids menuLeft{kMenu1, kMenu2, kSelects, kMenu3, kBoosterPopups, kLoadingPicture};
  {
    // The menu's pictures are freed with its packs, not kept by its views
    // while the level's loading screen comes; only the loading screen's own
    // picture is still held by its screen when it is freed.
    AssertionCapture reports;
    expectTransition([&] { chooseLevel(3, 4); }, ROOT_CHILD_GAME, menuLeft,
                     Ids{kSelects, 318 + 3, kGame, kPollen, kResultText, 284 + 2 * 3});
    const std::string loadingPicture = "Resource ID: " + std::to_string(kLoadingPicture) + " (";
    for (const std::string& message : reports.messages()) {
      if (message.find("not freed") == std::string::npos) continue;
      EXPECT_EQ(message.rfind(loadingPicture, 0), 0u) << message;
    }
  }
  // The loading screen asked the level for a greeting, and the level took it.
  EXPECT_FALSE(KVBRootController::isShowGreeting());
  bool greets = false;
  for (Object* queued : *level()->scene()->dd->dispatchers) {
    greets = greets ||
             static_cast<Dispatch*>(queued)->selector == Selector::of(&GameScene::showGreeting);
  }
  EXPECT_TRUE(greets);
  EXPECT_EQ(root.getChild(ROOT_CHILD_MENU), nullptr);
  // Only the level objects of box 4 and the boxes before it (spikes 161 to
  // 164, pump 175, sock 176): no slider of box 6 (172) and no bee (177).
  Ids objects;
  for (int id = 161; id <= 187; ++id) {
    if (game->resources()->isLoaded(id)) objects.push_back(id);
  }
  EXPECT_EQ(objects, (Ids{161, 162, 163, 164, 175, 176}));
  EXPECT_FALSE(game->resources()->isLoaded(kMenu1));
  EXPECT_FALSE(game->resources()->isLoaded(kLoadingPicture));
  EXPECT_FALSE(game->resources()->isLoaded(kHintGlow));
  EXPECT_NE(KVBResourceMgr::sharedGetResource(kHintGlow), nullptr);
  EXPECT_TRUE(game->resources()->isLoaded(kHintGlow));

  // The loading screen's pictures go last, once the next screen is shown.
  const Ids levelPacks = concat(
      Ids{kPollen, kLevelObjects, kGame, kResultText, kBoosterPopups, kLevelPicturesOnRequest},
      boxes());
  const Ids coversAndLoading = concat(covers(), Ids{kLoadingPicture});
  expectTransition([&] { level()->exitWithCode(EXIT_TO_MAIN_MENU); }, ROOT_CHILD_MENU,
                   concat(levelPacks, coversAndLoading), Ids{kMenu1, kMenu2});
  EXPECT_EQ(game->menu()->viewToShow, MENU_VIEW_MAIN);
  EXPECT_EQ(root.getChild(ROOT_CHILD_GAME), nullptr);

  // The gallery returns to where it was entered from; entered from a level,
  // it returns as the last visit from the menu did.
  const Ids galleryLeft = concat(Ids{kGallery}, coversAndLoading);
  const Ids menuToGallery{kMenu2, kSelects, kMenu3};
  expectTransition([&] { game->menu()->onButtonPressed(MENU_BUTTON_CARTOONS_TILE); },
                   ROOT_CHILD_GALLERY, menuToGallery, Ids{kGallery});
  EXPECT_TRUE(KVBPreferences::getUserSawVideoplayer());
  // Back to the season select: its pictures come with the loading screen.
  expectTransition([&] { gallery()->leave(); }, ROOT_CHILD_MENU, galleryLeft,
                   Ids{kCover0, kMenu2, kSelects});
  EXPECT_EQ(game->menu()->viewToShow, MENU_VIEW_SEASON_SELECT);
  EXPECT_EQ(root.getPack(), 0);

  expectTransition([&] { chooseLevel(0, 0); }, ROOT_CHILD_GAME, menuLeft,
                   Ids{kCover0, kGame, kPollen, kResultText, 284});
  expectTransition([&] { level()->exitWithCode(EXIT_TO_GALLERY); }, ROOT_CHILD_GALLERY,
                   concat(levelPacks, Ids{kLoadingPicture}), Ids{kMenu1, kGallery});
  // The loading screen's cover of box 0 is still there.
  expectTransition([&] { gallery()->leave(); }, ROOT_CHILD_MENU, galleryLeft,
                   Ids{kMenu2, kSelects});
  EXPECT_EQ(game->menu()->viewToShow, MENU_VIEW_SEASON_SELECT);

  expectTransition([&] { game->menu()->onButtonPressed(MENU_BUTTON_CARTOONS); }, ROOT_CHILD_GALLERY,
                   menuToGallery, Ids{kGallery});
  expectTransition([&] { gallery()->leave(); }, ROOT_CHILD_MENU, galleryLeft, Ids{kCover0, kMenu2});
  EXPECT_EQ(game->menu()->viewToShow, MENU_VIEW_MAIN);

  expectTransition([&] { chooseLevel(5, 1); }, ROOT_CHILD_GAME, menuLeft,
                   Ids{kSelects, 318 + 5, kGame, kPollen, kResultText, 284 + 2 * 5});
  expectTransition([&] { level()->exitWithCode(EXIT_TO_GALLERY); }, ROOT_CHILD_GALLERY,
                   concat(levelPacks, Ids{kLoadingPicture}), Ids{kMenu1, kGallery});
  expectTransition([&] { gallery()->leave(); }, ROOT_CHILD_MENU, galleryLeft, Ids{kCover0, kMenu2});
  EXPECT_EQ(game->menu()->viewToShow, MENU_VIEW_MAIN);
}

// A level started without its box's level select (as the intro's first
// level is) brings the box's cover with its batch, for the box that opens
// in the level's first frame; the loading screen, which started without the
// cover, stays without it.
TEST_F(KVBRootControllerTest, ALevelStartedWithoutItsLevelSelectLoadsItsCoverWithItsBatch) {
  launchToMenu();
  MenuController* menu = game->menu();
  menu->pack = 3;
  menu->level = 4;
  game->root().setPack(3);
  game->resources()->forget();
  menu->startLevel();
  ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_LOADING));
  auto* loading =
      dynamic_cast<KVBLoadingView*>(game->root().getChild(ROOT_CHILD_LOADING)->getView(0));
  ASSERT_NE(loading, nullptr);
  EXPECT_FALSE(loading->drawsCover);
  const Ids batch{kGame, kPollen, kResultText, 284 + 2 * 3, 318 + 3};
  EXPECT_EQ(game->resources()->loaded, batch);
  ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_GAME));
  EXPECT_EQ(game->resources()->loaded, batch) << "the box found its cover loaded";
}

// The menu's map picker reads the chosen level's file and hands it over;
// the level screen builds it. A level without a file is refused: the menu
// stays.
TEST_F(KVBRootControllerTest, AChosenLevelIsReadByTheMapPickerAndBuilt) {
  launchToMenu();
  AssertionCapture reports;
  // Every box ships its 25 levels: a 26th has no file name, and no file
  // is read (two reports: the name and the refusal).
  game->menu()->chooseLevel(16, 25);
  game->frames(10);
  EXPECT_EQ(reports.count(), 2);
  EXPECT_EQ(game->root().getMap(), nullptr);
  // Had the level started, the menu would be gone: stop here rather than
  // choose in a deleted menu.
  ASSERT_EQ(game->root().activeChildID(), ROOT_CHILD_MENU);
  ASSERT_NE(game->menu(), nullptr);

  game->menu()->chooseLevel(0, 0);
  ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_GAME));
  EXPECT_NE(game->root().getMap(), nullptr);
  EXPECT_EQ(game->root().getMapName(), "1_1.xml");
  EXPECT_FALSE(game->root().isPicker());
  EXPECT_EQ(KVBPreferences::getAttemptsForPackLevel(0, 0), 1) << "built once";
  ASSERT_TRUE(level()->scene()->candy);
  // Only the refusal: the level file itself is taken as it is.
  int refusals = 0;
  for (const std::string& message : reports.messages()) {
    refusals += message.starts_with("Level not started") ? 1 : 0;
  }
  EXPECT_EQ(refusals, 1);
}

// The development level list (--map-picker) takes the menu's place: it
// shows the plain file names of its server's list, and a tapped name's level
// is fetched from there and started in picker mode with the list. Without a
// server the main menu comes back.
TEST_F(KVBRootControllerTest, TheDevelopmentListStartsALevelFromItsServer) {
  LoopbackServer server;
  server.serve("/levels/list.xml", LoopbackReply::with(200,
                                                       "<list><map>a.xml</map><map>../up.xml</map>"
                                                       "<map>b.xml</map></list>"));
  server.serve("/levels/b.xml", LoopbackReply::with(200, fixtureLevelText()));
  ScopedEnv env(Config::environmentName("map_picker_url"), server.url("/levels"));
  Config::reload();
  LaunchedGame& running = launch({}, "phone", 0, 0, true);
  ASSERT_TRUE(running.ready()) << running.error();
  ASSERT_TRUE(running.framesUntilActive(ROOT_CHILD_MAP_PICKER));
  EXPECT_EQ(running.menu(), nullptr);
  auto* picker = dynamic_cast<MapPickerController*>(running.root().getChild(ROOT_CHILD_MAP_PICKER));
  ASSERT_NE(picker, nullptr);
  AssertionCapture reports;
  ASSERT_TRUE(drainMainThreadUntil([&] {
    running.frames(1);
    return !picker->mapsList().empty();
  }));
  EXPECT_EQ(picker->mapsList(), (std::vector<std::string>{"a.xml", "b.xml"}));
  EXPECT_EQ(reports.count(), 1) << "the name leaving the folder is left out";
  running.frames(1);
  View* list = picker->activeView();
  ASSERT_NE(list, nullptr);
  GenericButton* second = findButton(list, 1);
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(tapOn(*list, *second));
  ASSERT_TRUE(drainMainThreadUntil([&] {
    running.frames(1);
    return running.root().activeChildID() == ROOT_CHILD_GAME && level() != nullptr &&
           level()->controllerState() == CONTROLLER_ACTIVE;
  }));
  EXPECT_TRUE(running.root().isPicker());
  EXPECT_EQ(running.root().getMapName(), "b.xml");
  EXPECT_EQ(running.root().getMapsList(), (std::vector<std::string>{"a.xml", "b.xml"}));
  ASSERT_TRUE(level()->scene()->candy);
  for (int id = 161; id <= 187; ++id) EXPECT_TRUE(running.resources()->isLoaded(id)) << id;

  env.restore();
  Config::reload();
  LaunchedGame& without = launch({}, "phone", 0, 0, true);
  ASSERT_TRUE(without.ready()) << without.error();
  EXPECT_TRUE(without.framesUntilActive(ROOT_CHILD_MENU));
  EXPECT_EQ(without.root().getChild(ROOT_CHILD_MAP_PICKER), nullptr);
}

// The command line's level opens through the menu at once.
TEST_F(KVBRootControllerTest, ALevelAskedForAtLaunchOpensAtOnce) {
  LaunchedGame& running = launch({}, "retina", 1, 1);
  ASSERT_TRUE(running.ready()) << running.error();
  ASSERT_TRUE(running.framesUntilActive(ROOT_CHILD_GAME));
  EXPECT_EQ(running.root().getPack(), 0);
  EXPECT_EQ(running.root().getLevel(), 0);
  ASSERT_TRUE(level()->scene()->target);
  EXPECT_EQ(KVBPreferences::getAttemptsForPackLevel(0, 0), 1) << "built once";
}

TEST_F(KVBRootControllerTest, ALevelFromTheMapPickerLoadsEveryLevelObject) {
  launchToMenu();
  game->root().setPicker(true);
  game->root().setPack(0);
  expectTransition([&] { game->menu()->deactivate(); }, ROOT_CHILD_GAME,
                   Ids{kMenu1, kMenu2, kSelects, kMenu3, kBoosterPopups, kLoadingPicture},
                   Ids{kLevelObjects, kGame, kPollen, kResultText, 284,
                       318});  // the cover the level screen's box closes
  for (int id = 161; id <= 187; ++id) EXPECT_TRUE(game->resources()->isLoaded(id)) << id;
}

// After the last level of a box: the box select of its season, of the next
// season after a season's last box, the ending movie after the last box.
TEST_F(KVBRootControllerTest, AFinishedBoxShowsTheNextBoxOrTheEndingMovie) {
  const struct {
    int pack;
    int viewToShow;
    int season;
  } cases[] = {
      {2, MENU_VIEW_PACK_SELECT, 0},
      {4, MENU_VIEW_PACK_SELECT + 1, 1},  // the list shown is season 1's
      {16, MENU_VIEW_MOVIE, 2},
  };
  launchToMenu();
  KVBPreferences::setLastPackForSeason(3, 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pack);
    chooseLevel(c.pack, 24);
    ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_GAME));
    level()->exitWithCode(EXIT_PACK_FINISHED);
    ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_MENU));
    EXPECT_EQ(game->menu()->viewToShow, c.viewToShow);
    EXPECT_EQ(game->menu()->season, c.season);
    EXPECT_EQ(game->menu()->activeViewID(), c.viewToShow);
    // The list moves on to the next box; after the last box the ending plays.
    EXPECT_EQ(game->menu()->showNextPackStatus, c.pack != 16);
  }
  EXPECT_EQ(KVBPreferences::getLastPackForSeason(1), 0);  // set by box 4
}

// A broken exit code or loading target is reported and the menu takes over.
TEST_F(KVBRootControllerTest, AnUnknownExitCodeOrNextScreenGoesToTheMenu) {
  launchToMenu();
  AssertionCapture reports;
  chooseLevel(0, 0);
  ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_GAME));
  level()->exitWithCode(9);
  ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_MENU));
  EXPECT_EQ(game->menu()->viewToShow, MENU_VIEW_MAIN);

  chooseLevel(0, 0);
  ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_LOADING));
  game->root().loadingController()->nextController = 42;
  ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_MENU));
  EXPECT_EQ(game->menu()->viewToShow, MENU_VIEW_MAIN);
  int unexpected = 0;
  for (const std::string& message : reports.messages()) {
    unexpected += message.rfind("Unexpected", 0) == 0 ? 1 : 0;
  }
  EXPECT_EQ(unexpected, 2);
}

TEST_F(KVBRootControllerTest, AReturnAfterMoreThan600SecondsStartsANewSession) {
  launchToMenu();
  KVBRootController& root = game->root();
  const struct {
    double away;
    int sessions;
  } cases[] = {{600, 1}, {601, 2}, {0.5, 2}, {3600, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.away);
    root.setWinsInCurrentSession(4);
    game->app().applicationWillResignActive(game->host());
    game->wait(c.away);
    game->app().applicationDidBecomeActive(game->host());
    EXPECT_EQ(KVBPreferences::getGameSessionsCount(), c.sessions);
    EXPECT_EQ(root.winsInCurrentSession(), c.away > 600 ? 0 : 4);
    EXPECT_FALSE(root.suspendedAt().has_value());
  }
}

// The parameter "additional_parameters" of a feed that arrived.
class FeedParameters : public BannerFeedParameters {
public:
  PlistValue additionalParameter(const std::string& name) override {
    auto found = values.find(name);
    return found == values.end() ? PlistValue() : found->second;
  }
  bool isVerified() const override { return verified; }
  PlistValue::Dictionary values;
  bool verified = true;
};

// Without a feed the age gate decides 3 s after activation, by the device's
// country; frames run on meanwhile.
TEST_F(KVBRootControllerTest, TheAgeGateWaitsThreeSecondsWithoutBlocking) {
  const struct {
    const char* locale;
    bool asked;
  } cases[] = {{"en_US.UTF-8", true}, {"de_DE.UTF-8", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    TempDir installation;
    Paths::setDataDir(installation.path());
    UserDefaults::resetStandardUserDefaults();
    ScopedEnv env("LC_ALL", c.locale);
    launchToMenu();
    EXPECT_TRUE(game->root().isAgeGateWaiting());
    game->frames(30);
    EXPECT_FALSE(KVBPreferences::isAgeRestrictionsProcessed());
    ASSERT_TRUE(game->root().isAgeGateWaiting());
    game->framesDrawingTheLast(180);
    EXPECT_FALSE(game->root().isAgeGateWaiting());
    // Not asked, the first session goes through the intro to level 1.
    EXPECT_EQ(game->root().activeChildID(), ROOT_CHILD_MENU);
    if (!c.asked) {
      EXPECT_TRUE(game->menu()->replayingIntroMovie);
      EXPECT_TRUE(game->framesUntilActive(ROOT_CHILD_GAME, 600)) << "the intro, then the level";
    }
    EXPECT_EQ(game->menu() != nullptr && game->menu()->popup != nullptr, c.asked);
    EXPECT_EQ(KVBPreferences::isAgeRestrictionsProcessed(), !c.asked);
    EXPECT_EQ(KVBPreferences::isAgeRestrictionsOff(), !c.asked);
    EXPECT_EQ(KVBRootController::isGameCenterEnabled(), !c.asked);
    env.restore();
    quit();
    AchievementsService::shared().reset();
  }
}

// A verified feed that arrives during the wait decides at once with its
// parameter; an unverified feed or an unreadable value leaves it to the
// region (a US device: asked).
TEST_F(KVBRootControllerTest, TheBannerFeedDecidesTheAgeGateWhenItArrives) {
  FeedParameters feed;
  BannerFeedParameters::install(&feed);
  ScopedEnv env("LC_ALL", "en_US.UTF-8");
  const struct {
    PlistValue hide;
    bool verified;
    bool asked;
  } cases[] = {{PlistValue(false), true, true},   {PlistValue(true), true, false},
               {PlistValue("YES"), true, false},  {PlistValue(true), false, true},
               {PlistValue("maybe"), true, true}, {PlistValue(7), true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hide.asString() << c.hide.asInteger() << c.verified);
    TempDir installation;
    Paths::setDataDir(installation.path());
    UserDefaults::resetStandardUserDefaults();
    KVBRootController::forgetBannerFeed();
    feed.values = {{"hide-coppa-popup", c.hide}};
    feed.verified = c.verified;
    launchToMenu();
    ASSERT_TRUE(game->root().isAgeGateWaiting());
    KVBRootController::bannerFeedArrived();
    EXPECT_FALSE(game->root().isAgeGateWaiting());
    EXPECT_EQ(game->menu() != nullptr && game->menu()->popup != nullptr, c.asked);
    EXPECT_EQ(KVBPreferences::isAgeRestrictionsOff(), !c.asked);
    quit();
  }
  BannerFeedParameters::install(nullptr);
}

// An answered question is not asked again; the intro movie only plays while
// the first level was never tried.
TEST_F(KVBRootControllerTest, AnAnsweredAgeQuestionGoesStraightToTheIntroOrTheMainMenu) {
  launch();
  KVBPreferences::setAgeRestrictionsProcessed();
  KVBPreferences::turnAgeRestrictionsOff();
  quit();
  launchToMenu();
  EXPECT_FALSE(game->root().isAgeGateWaiting());
  // The options were built again once the player was signed in to the
  // achievements: they now offer them.
  EXPECT_NE(findButton(game->menu()->getView(MENU_VIEW_OPTIONS), MENU_BUTTON_ACHIEVEMENTS),
            nullptr);
  EXPECT_FALSE(game->menu()->replayingIntroMovie);  // the second session
  EXPECT_EQ(game->menu()->viewToShow, MENU_VIEW_MAIN);
  EXPECT_TRUE(KVBRootController::isGameCenterEnabled());
}

TEST_F(KVBRootControllerTest, ALevelFileThatDiffersFromItsShippedDigestMarksTheRunHacked) {
  launchToMenu();
  const std::string shipped = "<map><creature x='1' y='2'/></map>";
  std::vector<const char*> table(LevelDigests::kCount, nullptr);
  const std::string digest = md5HexString(shipped);
  table[2 * 25 + 7] = digest.c_str();
  LevelDigests::replaceTable(table);
  const struct {
    int pack;
    int level;
    std::string data;
    bool hacked;
  } cases[] = {
      {0, 0, "<map/>", false},  // no shipped digest: nothing to compare
      {2, 7, shipped, false},
      {2, 7, shipped + " ", true},
  };
  for (const auto& c : cases) {
    game->root().setPack(c.pack);
    game->root().setLevel(c.level);
    KVBRootController::checkMapIsValid(c.data);
    EXPECT_EQ(KVBRootController::isHacked(), c.hacked) << c.data;
  }
}

TEST_F(KVBRootControllerTest, AchievementsAreReportedOnceThePlayerIsSignedIn) {
  launchToMenu();
  KVBRootController::postAchievementName("org.example.acPopStar", "\"Pop Star\"");
  game->root().startAdultTracking();
  KVBRootController::postAchievementNameAfterDelay("org.example.acWebWrecker", "\"Web Wrecker\"",
                                                   2);
  game->frames(60);
  EXPECT_EQ(AchievementsService::shared().reports().size(), 0u);
  game->frames(61);
  const std::vector<AchievementsService::Report> reports = AchievementsService::shared().reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].identifier, "org.example.acWebWrecker");
  EXPECT_EQ(reports[0].percentComplete, 100.0f);

  // The root makes its GameCenter object once and lets it go when it goes.
  AssertionCapture capture;
  game->root().startAdultTracking();
  EXPECT_EQ(capture.count(), 0);
  quit();
  EXPECT_EQ(GameCenter::instance(), nullptr);
}

// The root asks the configuration feed at its start, with the daily gift's
// ticket, and again when the game comes back.
TEST_F(KVBRootControllerTest, TheConfigurationFeedIsAskedWithTheDailyGiftTicket) {
  LoopbackServer server;
  server.serve("/configuration-feeder/config", LoopbackReply::with(404, ""));
  ScopedEnv env(Config::environmentName("config_server_url"), server.url(""));
  Config::reload();
  Preferences::sharedSetStringForKey("T+1", DailyRewardServerConfig::TICKET_KEY);
  launchToMenu();
  ServerConfigManager& feed = ServerConfigManager::instance();
  ASSERT_TRUE(drainMainThreadUntil([&] { return !feed.isLoading(); }));
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_NE(server.requests()[0].target.find("&gift_time_ticket=T%2B1&"), std::string::npos);
  // A feed that fails shows the player nothing.
  server.serve("/configuration-feeder/config", LoopbackReply::cutOff("<config"));
  game->app().applicationWillResignActive(game->host());
  game->app().applicationDidBecomeActive(game->host());
  ASSERT_TRUE(drainMainThreadUntil([&] { return !feed.isLoading(); }));
  EXPECT_EQ(server.requests().size(), 2u);
  game->frames(1);
  EXPECT_EQ(game->menu()->activeView()->getChildWithName("alert"), nullptr);
  quit();
  env.restore();
  Config::reload();
}

}  // namespace
