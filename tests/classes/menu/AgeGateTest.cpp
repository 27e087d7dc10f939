#include <gtest/gtest.h>

#include <cmath>

#include "classes/app/LaunchedGame.h"
#include "classes/menu/MenuController.h"
#include "classes/play/GameController.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/resources/KVBResourceMgr.h"
#include "classes/resources/ResourcePacks.h"
#include "classes/widgets/ElementTree.h"
#include "classes/widgets/MenuArt.h"
#include "classes/widgets/Rollbar.h"
#include "support/ScopedEnv.h"
#include "tillerkit/support/Texture2D.h"
#include "tillerkit/visual/GenericButton.h"
#include "tillerkit/visual/View.h"

namespace {

using P = KVBPreferences;

// The first run of a device in a country that asks for the age: the gate
// decides 3 s after the menu appears and shows its popup.
class AgeGateTest : public GameTest {
protected:
  void start(const char* device = "phone") {
    ASSERT_TRUE(launch({}, device).ready()) << game->error();
    ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_MENU));
    decide();
    menu = game->menu();
    ASSERT_NE(menu->roll, nullptr) << "the age question is asked";
    ASSERT_NE(view()->getChildWithName("agePopup"), nullptr);
  }
  // The banner feed's arrival (without a verified answer) ends the gate's
  // wait: the region rule decides at once.
  void decide() {
    KVBRootController::bannerFeedArrived();
    game->framesDrawingTheLast(40);
  }
  View* view() { return game->menu()->getView(game->menu()->activeViewID()); }
  BaseElement* okButton() {
    return view()->getChildWithName("agePopup")->getChildWithName("okAgePopup");
  }
  // Whether the main menu shows its social buttons and their "follow us"
  // label, the adult's strip at its foot.
  bool socialStripShown() {
    BaseElement* label = game->menu()->getView(MENU_VIEW_MAIN)->getChildWithName("followUs");
    return label != nullptr && label->visible && menu->twitterb->visible &&
           menu->facebookb->visible;
  }
  // Whether the options offer the achievements and the leaderboards.
  bool optionsOfferTheRankings() {
    BaseElement* options = game->menu()->getView(MENU_VIEW_OPTIONS);
    int shown = 0;
    for (int id : {MENU_BUTTON_ACHIEVEMENTS, MENU_BUTTON_LEADERBOARDS}) {
      const GenericButton* button = findButton(options, id);
      if (button != nullptr && button->visible) ++shown;
    }
    EXPECT_NE(shown, 1) << "the two buttons come together";
    return shown == 2;
  }
  // The wheel at rest on `age` (the first run of numbers).
  void turnTo(int age) {
    menu->roll->offsetY = Rollbar::offsetForCell(2 + 99 - age, menu->roll->centralCellHeight);
    game->framesDrawingTheLast(10);
  }

  ScopedEnv env{"LC_ALL", "en_US.UTF-8"};
  MenuController* menu = nullptr;
};

TEST_F(AgeGateTest, AFlungWheelSettlesOnAnAgeThatTheOkButtonAccepts) {
  start();
  Rollbar& wheel = *menu->roll;
  EXPECT_EQ(menu->getSelectedAge(), 0) << "a new wheel rests on a blank";
  EXPECT_FALSE(okButton()->touchable);
  EXPECT_FLOAT_EQ(okButton()->color.a, 0.5f) << "an OK that cannot be pressed looks so";

  const float x = wheel.drawX + wheel.width / 2;
  float y = wheel.drawY + wheel.height / 2;
  ASSERT_TRUE(view()->onTouchDownXY(x, y));
  for (int step = 0; step < 4; ++step) {
    game->frames(1);
    y -= 17;  // not a whole cell: the fling ends between two cells
    view()->onTouchMoveXY(x, y);
  }
  view()->onTouchUpXY(x, y);
  EXPECT_NE(wheel.speedY, 0) << "the wheel was flung";
  game->framesDrawingTheLast(300);

  const double cell = wheel.centralCellHeight;
  const double rest = wheel.offsetY / cell;
  EXPECT_NEAR(rest, std::round(rest), 0.02) << "it rests on a cell";
  EXPECT_NEAR(wheel.speedY, 0, 1.0);
  const int age = menu->getSelectedAge();
  EXPECT_GE(age, 1);
  EXPECT_LE(age, 99);
  EXPECT_TRUE(okButton()->touchable);
  EXPECT_FLOAT_EQ(okButton()->color.a, 1.0f);

  // The repeating runs fold back onto one: -1 is a blank, below it the
  // previous run's numbers.
  const struct {
    int raw, index;
  } folds[] = {{-1, -1}, {-2, 98}, {-100, 0}, {-101, -1}, {-102, 98}, {98, 98}, {-1901, -1}};
  for (const auto& f : folds) EXPECT_EQ(Rollbar::wrapIndex(f.raw), f.index) << f.raw;
}

// An age of 13 turns the restrictions off, 12 hides video sharing; either
// way the first session goes through the intro to level 1.
TEST_F(AgeGateTest, TheAnswerDecidesTheRestrictionsThenTheIntroLeadsToLevelOne) {
  const struct {
    int age;
    bool adult;
  } cases[] = {{12, false}, {13, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.age);
    TempDir installation;
    Paths::setDataDir(installation.path());
    UserDefaults::resetStandardUserDefaults();
    start();
    turnTo(c.age);
    EXPECT_EQ(menu->getSelectedAge(), c.age);
    layOut(*view());
    ASSERT_TRUE(tapOn(*view(), *okButton()));

    EXPECT_TRUE(P::isAgeRestrictionsProcessed());
    EXPECT_EQ(P::isAgeRestrictionsOff(), c.adult);
    EXPECT_EQ(P::sharedGetBooleanForKey("VIEW_VIDEO_SELECTOR_hide_share"), !c.adult);
    EXPECT_EQ(P::userCoppaAge(), c.age);
    EXPECT_EQ(menu->roll, nullptr);
    EXPECT_EQ(socialStripShown(), c.adult);
    ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_GAME, 600)) << "the intro, then the level";
    EXPECT_EQ(game->root().getPack(), 0);
    EXPECT_EQ(game->root().getLevel(), 0);
    quit();
  }
}

// The popup's picture is there on every screen, so the question can be
// answered everywhere; a popup that cannot be built blocks nothing: the menu
// takes touches and the question waits for the next start.
// The question's pictures (32 bits, 4.6 MiB on the retina tablet) are loaded
// with the start-up batch of every start that may ask it, but take texture
// memory only once the question is drawn: most such starts never show it.
TEST_F(AgeGateTest, TheQuestionsPicturesTakeTextureMemoryOnlyOnceItIsShown) {
  ASSERT_TRUE(launch({}, "retina-tablet").ready()) << game->error();
  ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_MENU));
  const auto uploaded = [this](int id) {
    Ref<Texture2D> texture =
        refCast<Texture2D>(game->resources()->getResource(KVBResourceMgr::mapResource(id)));
    return texture && texture->name() != Texture2D::kNoName;
  };
  for (int id : {MenuArt::AGE_POPUP, MenuArt::AGE_POPUP_BACKGROUND}) {
    EXPECT_FALSE(uploaded(id)) << "before the question, picture " << id;
  }
  decide();
  ASSERT_NE(view()->getChildWithName("agePopup"), nullptr);
  for (int id : {MenuArt::AGE_POPUP, MenuArt::AGE_POPUP_BACKGROUND}) {
    EXPECT_TRUE(uploaded(id)) << "with the question shown, picture " << id;
  }
}

TEST_F(AgeGateTest, EveryDeviceShowsTheQuestionWithItsPictureAndAMissingOneBlocksNothing) {
  for (const char* device : {"retina", "retina-tablet"}) {
    SCOPED_TRACE(device);
    start(device);
    BaseElement* agePopup = view()->getChildWithName("agePopup");
    ASSERT_EQ(agePopup->childsCount(), 1) << "the picture holds the whole popup";
    EXPECT_GT(agePopup->getChild(0)->width, 0);
    EXPECT_NE(okButton(), nullptr);
    quit();
  }

  TempDir installation;
  Paths::setDataDir(installation.path());
  UserDefaults::resetStandardUserDefaults();
  KVBRootController::forgetBannerFeed();
  ASSERT_TRUE(launch({}, "phone").ready()) << game->error();
  ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_MENU));
  game->resources()->freePack(ResourcePacks::menu3());
  decide();
  menu = game->menu();
  EXPECT_EQ(menu->popup, nullptr);
  EXPECT_EQ(menu->roll, nullptr);
  EXPECT_EQ(findElement(view(), [](BaseElement* e) { return e->name == "agePopup"; }), nullptr);
  EXPECT_FALSE(P::isAgeRestrictionsProcessed());
  EXPECT_FALSE(P::isAgeRestrictionsOff());
  EXPECT_EQ(menu->activeViewID(), MENU_VIEW_MOVIE) << "the first run goes on to the intro";
}

}  // namespace

// The very first run on every device, in a country that asks for the age and
// in one that does not: the player gets past the menu's opening (answering
// the question where it is asked) and the game goes on to the intro. The
// main menu, built before the gate decided, shows the adult's social strip
// from then on.
TEST_F(AgeGateTest, EveryFirstRunOnEveryDeviceGoesOnToTheIntroInEveryRegion) {
  const struct {
    const char* locale;
    bool asks;
  } regions[] = {{"en_US.UTF-8", true}, {"de_DE.UTF-8", false}};
  for (const auto& region : regions) {
    ScopedEnv locale("LC_ALL", region.locale);
    for (const char* device : {"phone", "retina", "tall", "tablet", "retina-tablet"}) {
      SCOPED_TRACE(std::string(region.locale) + " " + device);
      TempDir installation;
      Paths::setDataDir(installation.path());
      UserDefaults::resetStandardUserDefaults();
      ASSERT_TRUE(launch({}, device).ready()) << game->error();
      ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_MENU));
      decide();
      menu = game->menu();
      ASSERT_EQ(view()->getChildWithName("agePopup") != nullptr, region.asks);
      EXPECT_EQ(socialStripShown(), !region.asks);
      if (region.asks) {
        turnTo(13);
        layOut(*view());
        ASSERT_TRUE(tapOn(*view(), *okButton()));
        game->frames(10);
      }
      EXPECT_EQ(menu->activeViewID(), MENU_VIEW_MOVIE);
      EXPECT_EQ(view()->getChildWithName("agePopup"), nullptr);
      EXPECT_TRUE(socialStripShown());
      quit();
    }
  }
}

// The achievements and leaderboards are the adult player's: the options offer
// them from the moment the age gate turns the restrictions off (a region that
// asks no question, or an answer of 13 or more) and on every later start,
// never to a child. The first run's options offer them at once, after the
// intro and its level too.
TEST_F(AgeGateTest, TheOptionsOfferTheRankingsToAnAdultInEveryRegion) {
  const struct {
    const char* locale;
    int age;  // the answer where the question is asked
    bool offered;
  } regions[] = {{"de_DE.UTF-8", 0, true},
                 {"ja_JP.UTF-8", 0, true},
                 {"C.UTF-8", 0, true},
                 {"en_US.UTF-8", 13, true},
                 {"en_US.UTF-8", 12, false}};
  for (const auto& region : regions) {
    SCOPED_TRACE(testing::Message() << region.locale << " " << region.age);
    ScopedEnv locale("LC_ALL", region.locale);
    TempDir installation;
    Paths::setDataDir(installation.path());
    UserDefaults::resetStandardUserDefaults();
    ASSERT_TRUE(launch({}, "phone").ready()) << game->error();
    ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_MENU));
    decide();
    menu = game->menu();
    ASSERT_EQ(view()->getChildWithName("agePopup") != nullptr, region.age != 0);
    if (region.age != 0) {
      turnTo(region.age);
      layOut(*view());
      ASSERT_TRUE(tapOn(*view(), *okButton()));
    }
    EXPECT_EQ(optionsOfferTheRankings(), region.offered) << "the first run";
    ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_GAME, 600)) << "the intro, then the level";
    dynamic_cast<GameController*>(game->root().getChild(ROOT_CHILD_GAME))
        ->exitWithCode(EXIT_TO_MAIN_MENU);
    ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_MENU));
    EXPECT_EQ(optionsOfferTheRankings(), region.offered) << "back from the first level";
    quit();
    AchievementsService::shared().reset();

    ASSERT_TRUE(launch({}, "phone").ready()) << game->error();
    ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_MENU));
    game->frames(10);
    EXPECT_EQ(optionsOfferTheRankings(), region.offered) << "the next start";
    quit();
    AchievementsService::shared().reset();
  }
}
