#include "classes/play/GameController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "classes/app/LaunchedGame.h"
#include "classes/level/objects/Grab.h"
#include "classes/play/SceneTouch.h"
#include "classes/play/TutorialTip.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/services/BoosterShopService.h"
#include "classes/widgets/DeviceValues.h"
#include "classes/widgets/ElementTree.h"
#include "classes/widgets/GameStrings.h"
#include "platform/Window.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/app/GLCanvas.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/View.h"

namespace {

bool no() { return false; }

Touch touchAt(int slot, float x, float y) {
  Touch touch;
  touch.slot = slot;
  touch.location = Vector{x, y};
  return touch;
}

// The level screen of the first box's levels, opened from the command line
// on the phone, over the shipped level files.
class GameControllerTest : public GameTest {
protected:
  void TearDown() override {
    GameController::unlimited = {};
    GameTest::TearDown();
  }

  // Level L of box B, both counted from 1.
  GameController& open(int pack = 1, int level = 1, const char* device = "phone") {
    LaunchedGame& running = launch({}, device, pack, level);
    EXPECT_TRUE(running.ready()) << running.error();
    EXPECT_TRUE(running.framesUntilActive(ROOT_CHILD_GAME));
    return *controller();
  }

  GameController* controller() {
    return dynamic_cast<GameController*>(game->root().getChild(ROOT_CHILD_GAME));
  }

  // Superpowers, hints and magnets are counted and spent.
  static void limitBoosters() { GameController::unlimited = {&no, &no, &no}; }

  static std::string textOf(BaseElement* element) {
    auto* text = dynamic_cast<Text*>(element);
    return text != nullptr ? text->getString().value_or("") : "(not a text)";
  }
};

// On every device the heads-up stars lie between the magnet and the restart
// button: the restart button's picture looks the same with the stars hidden,
// and the row starts right of the magnet.
TEST_F(GameControllerTest, TheHudStarsLeaveTheButtonsBesideThemFree) {
  for (const char* device : {"phone", "tall", "tablet", "retina-tablet"}) {
    SCOPED_TRACE(device);
    GameController& level = open(1, 1, device);
    auto screen = [&] {
      game->frames(1);
      return game->app().window()->readPixels(Application::sharedCanvas()->viewFramebuffer());
    };
    game->framesDrawingTheLast(120);  // the box has opened
    const RgbaImage withStars = screen();
    level.scene()->starsBox->visible = false;
    const RgbaImage without = screen();
    // The restart button's picture, where the HUD stands (centred on a tablet).
    const Vector at = vectAdd(getQuadOffset(227, 0), layoutFrameOffset());
    const Vector size = getQuadSize(227, 0);
    int changed = 0;
    for (int y = static_cast<int>(at.y); y < at.y + size.y; ++y) {
      for (int x = static_cast<int>(at.x); x < at.x + size.x; ++x) {
        changed += std::equal(withStars.at(x, y), withStars.at(x, y) + 3, without.at(x, y)) ? 0 : 1;
      }
    }
    EXPECT_EQ(changed, 0);
    const BaseElement* magnet = level.hud()->getChildWithName("candyMagnetButton");
    EXPECT_GE(level.scene()->hudStar[0]->drawX, magnet->drawX + magnet->width);
  }
}

// On a tablet the level and its heads-up display stand centred on the
// screen: a finger meets what is drawn under it, the pause button and the
// rope alike (they stand 64 or 128 units off the screen's corner, far more
// than the stroke's reach).
TEST_F(GameControllerTest, OnATabletAFingerMeetsWhatIsDrawnUnderIt) {
  for (const char* device : {"tablet", "retina-tablet"}) {
    SCOPED_TRACE(device);
    GameController& level = open(1, 1, device);
    game->framesDrawingTheLast(120);  // the box has opened
    // The pause button's picture (quad 4 of the HUD's buttons) on the screen.
    const Vector centre = vectAdd(
        vectAdd(getQuadOffset(227, 4), vectMult(getQuadSize(227, 4), 0.5f)), layoutFrameOffset());
    level.hud()->onTouchDownXY(centre.x, centre.y);
    level.hud()->onTouchUpXY(centre.x, centre.y);
    EXPECT_TRUE(level.isGamePaused) << "the tap on the drawn pause button";
    level.setPaused(false);

    GameScene* scene = level.scene();
    Grab* grab = scene->bungees->objectAs<Grab>(0);
    ASSERT_TRUE(grab != nullptr && grab->zovi);
    ASSERT_EQ(grab->zovi->cut, -1);
    // A short stroke across the middle segment, on the screen.
    const auto& parts = grab->zovi->parts;
    const Vector a = parts[parts.size() / 2 - 1]->pos;
    const Vector b = parts[parts.size() / 2]->pos;
    const Vector middle = vectAdd(vectMult(vectAdd(a, b), 0.5f), scene->sceneOffset());
    const Vector across = vectMult(vectNormalize(Vector{b.y - a.y, a.x - b.x}), 4);
    // The window reports points: half the drawing units on a retina screen.
    const float points = IS_RETINA ? 0.5f : 1;
    const Vector from = vectMult(vectSub(middle, across), points);
    const Vector to = vectMult(vectAdd(middle, across), points);
    const TouchSet down{touchAt(0, from.x, from.y)};
    const TouchSet over{touchAt(0, to.x, to.y)};
    level.touchesBeganWithEvent(down, TouchEvent{down});
    level.touchesMovedWithEvent(over, TouchEvent{over});
    level.touchesEndedWithEvent(over, TouchEvent{over});
    EXPECT_NE(grab->zovi->cut, -1) << "the stroke across the drawn rope cuts it";
  }
}

// Main menu and level select leave through the root controller with their
// exit codes; next opens the box's next level, and after the box's last
// level the box is finished.
TEST_F(GameControllerTest, LeavingTellsTheRootWhereToGo) {
  const struct {
    int level;  // counted from 1
    int button;
    int code;
    int view;
  } cases[] = {{1, GAME_BUTTON_MAIN_MENU, EXIT_TO_MAIN_MENU, MENU_VIEW_MAIN},
               {1, GAME_BUTTON_LEVEL_SELECT, EXIT_TO_LEVEL_SELECT, MENU_VIEW_LEVEL_SELECT},
               {25, GAME_BUTTON_NEXT, EXIT_PACK_FINISHED, MENU_VIEW_PACK_SELECT}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    GameController& level = open(1, c.level);
    if (c.button != GAME_BUTTON_NEXT) level.onButtonPressed(GAME_BUTTON_PAUSE);
    level.onButtonPressed(c.button);
    EXPECT_EQ(level.exitCode, c.code);
    ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_MENU));
    EXPECT_EQ(game->menu()->activeViewID(), c.view);
  }
  GameController& first = open(1, 1);
  first.onButtonPressed(GAME_BUTTON_NEXT);
  game->frames(5);
  EXPECT_EQ(game->root().getLevel(), 1);
  EXPECT_EQ(game->root().activeChildID(), ROOT_CHILD_GAME);
  EXPECT_EQ(KVBPreferences::getLastPackAndLevel(), "0-1");
}

// Pausing shows the menu with the level's best score over a level that
// stands still and takes no finger; continuing lets it run on.
TEST_F(GameControllerTest, PauseHoldsTheLevelAndContinueLetsItRun) {
  GameController& level = open();
  KVBPreferences::setScoreForPackLevel(1234, 0, 0);
  GameScene* scene = level.scene();
  game->frames(120);  // the box has opened
  level.onButtonPressed(GAME_BUTTON_PAUSE);
  EXPECT_TRUE(level.isGamePaused);
  EXPECT_TRUE(level.pauseMenu()->isEnabled());
  EXPECT_FALSE(level.hud()->visible);
  EXPECT_EQ(textOf(level.mapNameLabel.get()), gameString(gameStringID(23)) + ": 1234");
  // The label's dark letters lie on the panel's light paper tag, drawn in
  // the panel's top band.
  game->frames(1);
  const RgbaImage shown =
      game->app().window()->readPixels(Application::sharedCanvas()->viewFramebuffer());
  const Text& label = *level.mapNameLabel;
  const auto brightness = [&](float x, float y) {
    const std::uint8_t* p = shown.at(static_cast<int>(x), static_cast<int>(y));
    return p[0] + p[1] + p[2];
  };
  int letters = 0;
  for (float x = label.drawX; x < label.drawX + label.width; ++x) {
    for (float y = 14; y < 30; ++y) letters += brightness(x, y) < 200 ? 1 : 0;
  }
  EXPECT_GT(letters, 60) << "dark letters";
  EXPECT_GT(brightness(label.drawX - 2, 22), 700) << "the tag under the label";
  EXPECT_GT(brightness(label.drawX + label.width + 4, 22), 700) << "the tag beside its end";
  EXPECT_LT(brightness(label.drawX - 2, 40), 700) << "the panel below the tag";
  EXPECT_LT(brightness(245, 22), 700) << "the panel's band beyond the tag";
  const float held = scene->levelTime;
  game->frames(30);
  EXPECT_EQ(scene->levelTime, held);
  const TouchSet finger{touchAt(0, 60, 400)};
  level.touchesBeganWithEvent(finger, TouchEvent{finger});
  EXPECT_EQ(level.fingerSlots().takenCount(), 0);

  level.onButtonPressed(GAME_BUTTON_CONTINUE);
  EXPECT_FALSE(level.isGamePaused);
  EXPECT_FALSE(level.pauseMenu()->visible);
  EXPECT_TRUE(level.hud()->isEnabled());
  game->frames(30);
  EXPECT_GT(scene->levelTime, held);
  AssertionCapture reports;
  level.onButtonPressed(GAME_BUTTON_CONTINUE);
  EXPECT_EQ(reports.count(), 1) << "continue while playing is reported";
}

// A restart builds the level again from its start, and the booster buttons
// take presses again when it is built.
TEST_F(GameControllerTest, RestartBuildsTheLevelAgain) {
  GameController& level = open();
  game->frames(60);
  ASSERT_EQ(KVBPreferences::getAttemptsForPackLevel(0, 0), 1);
  level.onButtonPressed(GAME_BUTTON_RESTART);
  EXPECT_FALSE(level.getSuperpowerButton()->touchable);
  for (int i = 0; i < 60 && KVBPreferences::getAttemptsForPackLevel(0, 0) == 1; ++i) {
    game->frames(1);
  }
  EXPECT_EQ(KVBPreferences::getAttemptsForPackLevel(0, 0), 2);
  EXPECT_LT(level.scene()->levelTime, 1.0f);
  EXPECT_TRUE(level.getSuperpowerButton()->touchable);
  EXPECT_TRUE(level.getCandyMagnetButton()->touchable);
}

// Two fingers go to the scene as fingers 0 and 1 whatever the platform's
// slots; a lifted one frees its index. A call that would need a sixth
// finger is dropped whole: the slots its first touches took are free again
// and the scene heard of none of them.
TEST_F(GameControllerTest, FingersReachTheSceneBySlot) {
  GameController& level = open();
  GameScene* scene = level.scene();
  const TouchSet two{touchAt(7, 60, 400), touchAt(3, 260, 420)};
  level.touchesBeganWithEvent(two, TouchEvent{two});
  EXPECT_TRUE(scene->dragging[0] && scene->dragging[1]);
  EXPECT_EQ(level.fingerSlots().holder(0), 7);
  EXPECT_EQ(level.fingerSlots().holder(1), 3);
  const TouchSet moved{touchAt(3, 250, 400)};
  level.touchesMovedWithEvent(moved, TouchEvent{two});
  EXPECT_FLOAT_EQ(scene->slastTouch.x, 250);
  const TouchSet lifted{touchAt(7, 60, 400)};
  level.touchesEndedWithEvent(lifted, TouchEvent{two});
  EXPECT_FALSE(scene->dragging[0]);
  EXPECT_TRUE(scene->dragging[1]);
  EXPECT_FALSE(level.fingerSlots().holder(0).has_value());

  const TouchSet more{touchAt(11, 40, 300), touchAt(12, 60, 300)};
  level.touchesBeganWithEvent(more, TouchEvent{more});
  ASSERT_EQ(level.fingerSlots().takenCount(), 3);
  const TouchSet tooMany{touchAt(20, 80, 300), touchAt(21, 100, 300), touchAt(22, 120, 300)};
  level.touchesBeganWithEvent(tooMany, TouchEvent{tooMany});
  EXPECT_EQ(level.fingerSlots().takenCount(), 3);
  EXPECT_FALSE(scene->dragging[3] || scene->dragging[4]);
  const TouchSet stranger{touchAt(30, 90, 300)};
  level.touchesMovedWithEvent(stranger, TouchEvent{stranger});
  EXPECT_FALSE(scene->dragging[3]);
}

// With counted boosters, switching superpowers on spends one a level, its
// counter and the saved count follow, and a restart lets the next one be
// spent; a magnet is spent at its press. Unlimited boosters are never spent
// and show their sign.
TEST_F(GameControllerTest, ABoosterSpentUpdatesItsCounterAndTheSavedCount) {
  limitBoosters();
  GameController& level = open();
  ASSERT_TRUE(KVBPreferences::alterSuperpowersCount(3));
  KVBPreferences::setMagnetsCount(2);
  level.superpowersCountChangedAnimated(false);
  level.magnetsCountChangedAnimated(false);
  BaseElement* hud = level.hud();
  EXPECT_EQ(textOf(hud->getChildWithName("superpowersCounter")), "3");
  level.activateSuperpowers();
  level.activateSuperpowers();
  EXPECT_EQ(KVBPreferences::getSuperpowersCount(), 2);
  EXPECT_EQ(textOf(hud->getChildWithName("superpowersCounter")), "2");
  EXPECT_TRUE(hud->getChildWithName("buttonShine")->visible);
  level.deactivateSuperpowers();
  level.onButtonPressed(GAME_BUTTON_RESTART);
  game->frames(60);
  level.activateSuperpowers();
  EXPECT_EQ(KVBPreferences::getSuperpowersCount(), 1);

  level.deactivateSuperpowers();
  level.onButtonPressed(GAME_BUTTON_CANDY_MAGNET);
  EXPECT_TRUE(level.scene()->powerUpCandyMagnetActivate);
  EXPECT_EQ(KVBPreferences::getMagnetsCount(), 1);
  EXPECT_EQ(textOf(hud->getChildWithName("cmCount")), "1");
  EXPECT_TRUE(hud->getChildWithName("buttonShineMagnet")->visible);

  // With none left the shop is asked for; a shop that does not open leaves
  // the level running.
  BoosterShopService& shop = BoosterShopService::current();
  BoosterShopService noShop;
  BoosterShopService::install(&noShop);
  KVBPreferences::setMagnetsCount(0);
  level.scene()->powerUpCandyMagnetActivate = false;
  level.onButtonPressed(GAME_BUTTON_CANDY_MAGNET);
  EXPECT_FALSE(level.scene()->powerUpCandyMagnetActivate);
  EXPECT_TRUE(level.scene()->updateable && level.scene()->touchable);
  BoosterShopService::install(&shop);

  GameController::unlimited = {};
  level.onButtonPressed(GAME_BUTTON_RESTART);
  game->frames(60);
  level.activateSuperpowers();
  EXPECT_EQ(KVBPreferences::getSuperpowersCount(), 1);
  EXPECT_EQ(dynamic_cast<Text*>(hud->getChildWithName("superpowersCounter")), nullptr);
}

TEST(GameControllerCounters, TextAndScaleFollowTheCount) {
  const struct {
    int count;
    const char* text;
    float scale;
  } cases[] = {{-1, "", 0.5f},     {0, "", 0.5f},      {1, "1", 0.5f},       {99, "99", 0.5f},
               {100, "100", 0.4f}, {999, "999", 0.4f}, {1000, "1000", 0.22f}};
  for (const auto& c : cases) {
    EXPECT_EQ(GameController::counterText(c.count), c.text) << c.count;
    EXPECT_FLOAT_EQ(GameController::counterScale(c.count), c.scale) << c.count;
  }
}

// A player of more than twenty levels without magnets meets the magnet
// tutorial with its tip at the next level; taking it gives three magnets
// and uses one.
TEST_F(GameControllerTest, TheMagnetTutorialShowsItsTipForItsCase) {
  limitBoosters();
  GameController& level = open();
  ASSERT_FALSE(level.show_tutorial_magnet);
  for (int l = 0; l < 21; ++l) KVBPreferences::setWinsForPackLevel(1, 0, l);
  level.onButtonPressed(GAME_BUTTON_NEXT);
  ASSERT_TRUE(level.show_tutorial_magnet);
  EXPECT_TRUE(level.scene()->ignoreTouches);
  BaseElement* dark = findElement(level.activeView(),
                                  [](BaseElement* e) { return e->name == "candyMagnetTutorBGR"; });
  ASSERT_NE(dark, nullptr);
  EXPECT_TRUE(dark->isEnabled());
  TutorialTip* tip = nullptr;
  findElement(dark,
              [&](BaseElement* e) { return (tip = dynamic_cast<TutorialTip*>(e)) != nullptr; });
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(tip->visible);
  EXPECT_EQ(tip->text->getString().value_or(""), gameString(gameStringID(310)));

  level.onButtonPressed(GAME_BUTTON_ACCEPT_MAGNET_TUTORIAL);
  EXPECT_FALSE(level.show_tutorial_magnet);
  EXPECT_FALSE(dark->visible);
  EXPECT_TRUE(KVBPreferences::isMagnetTutorialShowed());
  EXPECT_EQ(KVBPreferences::getMagnetsCount(), 2);
  EXPECT_TRUE(level.scene()->powerUpCandyMagnetActivate);
  EXPECT_TRUE(level.restart_active_magnet);
}

// Twenty won levels are not enough, and a player who has magnets or
// unlimited magnets is not taught.
TEST_F(GameControllerTest, WithoutItsCaseTheMagnetTutorialStaysAway) {
  const struct {
    int won;
    int magnets;
    bool limited;
  } cases[] = {{20, 0, true}, {21, 1, true}, {21, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.won);
    if (c.limited) limitBoosters();
    GameController& level = open();
    for (int l = 0; l < c.won; ++l) KVBPreferences::setWinsForPackLevel(1, 0, l);
    KVBPreferences::setMagnetsCount(c.magnets);
    level.onButtonPressed(GAME_BUTTON_NEXT);
    EXPECT_FALSE(level.show_tutorial_magnet);
    GameController::unlimited = {};
  }
}

}  // namespace

namespace {

// The application going away pauses a level in play (keeping its restart
// flash for continue) and leaves one that something already holds.
TEST_F(GameControllerTest, GoingAwayPausesALevelInPlay) {
  GameController& level = open();
  level.scene()->dimTime = 0.1f;
  game->app().applicationWillResignActive(game->host());
  EXPECT_TRUE(level.isGamePaused);
  EXPECT_FALSE(level.hud()->touchable);
  EXPECT_FLOAT_EQ(level.tmpDimTime, 0.1f);
  EXPECT_EQ(level.scene()->dimTime, 0);
  game->app().applicationDidBecomeActive(game->host());
  game->frames(2);
  EXPECT_TRUE(level.isGamePaused);
  level.onButtonPressed(GAME_BUTTON_CONTINUE);
  EXPECT_FLOAT_EQ(level.scene()->dimTime, 0.1f);

  level.show_tutorial_magnet = true;
  game->app().applicationWillResignActive(game->host());
  EXPECT_FALSE(level.isGamePaused);
  game->app().applicationDidBecomeActive(game->host());
}

// The tip's spots grow to their full size in 0.7 s; when its text has faded
// in (5.5 s) the tip stops changing.
TEST_F(GameControllerTest, TheTutorialTipGrowsInAndThenRests) {
  open();
  Ref<TutorialTip> tip = create<TutorialTip>();
  EXPECT_FALSE(tip->visible);
  tip->showWithMessage("Tap the magnet");
  EXPECT_TRUE(tip->visible);
  const float full = tip->glowPartsAttrs.back().scale;
  const struct {
    float after;  // seconds since the last row
    float growth;
  } steps[] = {{0.35f, 0.5f}, {0.35f, 1.0f}, {1.0f, 1.0f}};
  for (const auto& step : steps) {
    tip->update(step.after);
    tip->draw();
    EXPECT_NEAR(tip->glowPartImage->scaleX, step.growth * full, 1e-4f) << tip->state;
  }
  for (int i = 0; i < 60; ++i) tip->update(0.1f);
  EXPECT_FALSE(tip->updateable);
  const float rested = tip->state;
  EXPECT_NEAR(rested, 5.5f, 0.11f);
  tip->update(1.0f);
  EXPECT_EQ(tip->state, rested);
  EXPECT_EQ(tip->text->color.a, 1.0f);
}

}  // namespace

namespace {

// A hint costs one on its first use on a level only, also when none is left
// afterwards. While it plays the player's fingers do not reach the scene
// but the replay's do, the hint button does nothing, and a restart ends it.
TEST_F(GameControllerTest, AHintCostsOneOnItsFirstUseAndPlaysAlone) {
  limitBoosters();
  GameController& level = open();
  GameScene* scene = level.scene();
  // The level's fade in over, however many frames its loading took: the
  // replay's finger then meets the rope its frames have brought there.
  for (int i = 0; i < 60 && game->root().isTransitionRunning(); ++i) game->frames(1);
  ASSERT_TRUE(KVBPreferences::alterHintsCount(1));
  level.onButtonPressed(GAME_BUTTON_HINT);
  ASSERT_TRUE(level.playHint());
  EXPECT_EQ(KVBPreferences::getHintsCount(), 0);
  EXPECT_TRUE(KVBPreferences::getHintUsedForPackLevel(0, 0));
  EXPECT_FALSE(level.getSuperpowerButton()->touchable);
  game->frames(10);

  const TouchSet finger{touchAt(0, 60, 400)};
  level.touchesBeganWithEvent(finger, TouchEvent{finger});
  EXPECT_FALSE(scene->dragging[0]) << "the player's finger during the replay";
  Ref<DynamicArray> replayed = create<DynamicArray>();
  replayed->addObject(create<SceneTouch>(Vector{260, 420}, 1).get());
  level.processTouchesBegan(replayed.get());
  EXPECT_TRUE(scene->dragging[1]) << "the replay's finger";

  level.onButtonPressed(GAME_BUTTON_RESTART);
  EXPECT_FALSE(level.playHint());
  game->frames(60);
  level.onButtonPressed(GAME_BUTTON_HINT);
  EXPECT_TRUE(level.playHint()) << "used here before: free";
  EXPECT_EQ(KVBPreferences::getHintsCount(), 0);
}

}  // namespace
