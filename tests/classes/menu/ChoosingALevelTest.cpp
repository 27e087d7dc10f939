#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "classes/app/LaunchedGame.h"
#include "classes/menu/MenuController.h"
#include "classes/play/GameController.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/widgets/ElementTree.h"
#include "classes/widgets/HLiftScrollbar.h"
#include "platform/PngWriter.h"
#include "platform/Window.h"
#include "support/MeanColour.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/app/GLCanvas.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/Particles.h"
#include "tillerkit/visual/ScrollableContainer.h"
#include "tillerkit/visual/TouchBaseElement.h"
#include "tillerkit/visual/View.h"
#include "tillerkit/visual/font/Text.h"

namespace {

using P = KVBPreferences;

// The launched game's menu from the main menu to a level: the season
// select, a season's boxes and a box's levels, built from saved progress.
class ChoosingALevelTest : public GameTest {
protected:
  void start(const char* device = "phone") {
    ASSERT_TRUE(launch({}, device).ready()) << game->error();
    levels.use();
    ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_MENU));
    menu = game->menu();
    // The box lists are built while the selects are open.
    menu->showView(MENU_VIEW_SEASON_SELECT);
  }
  // Every level of the box won with that many stars.
  static void winBox(int box, int stars) {
    for (int level = 0; level < P::LEVELS_PER_PACK; ++level) {
      P::setUnlockedForPackLevel(1, box, level);
      P::setStarsForPackLevel(stars, box, level);
    }
  }
  // The tile on box `box`'s list and whether it shows a padlock.
  BaseElement* tile(int box) { return menu->boxes[static_cast<size_t>(box)]; }
  static bool locked(BaseElement* boxTile) {
    BaseElement* cover = boxTile->getChildWithName("box");
    return cover != nullptr && cover->childsCount() > 0 &&
           dynamic_cast<Image*>(cover->getChild(0)) != nullptr &&
           dynamic_cast<Image*>(cover->getChild(0))->getDrawQuad() == 6;
  }
  // The picture on the screen now.
  RgbaImage screen() {
    GLCanvas* canvas = Application::sharedCanvas();
    return game->app().window()->readPixels(canvas->viewFramebuffer());
  }
  // Kept for a look when GULPO_SCREENSHOTS names a folder.
  void keep(const RgbaImage& image, const std::string& name) {
    const char* folder = std::getenv("GULPO_SCREENSHOTS");
    if (folder != nullptr && *folder != '\0') writePng(std::string(folder) + "/" + name, image);
  }

  FixtureResourceFolder levels;
  MenuController* menu = nullptr;
};

// A box opens once its season holds the stars it needs, and only then; a
// locked season keeps its boxes shut whatever their stars; an open box stays
// open. The state is read again when the lists are rebuilt.
TEST_F(ChoosingALevelTest, BoxesOpenByTheirSeasonsStars) {
  start();
  const struct {
    int starsInBox0;  // every level of box 0 (3 stars count 75, 2 count 50 ...)
    int box;
    bool open;
    int state;  // the saved state after the rebuild
  } cases[] = {
      {0, 1, false, 0}, {2, 1, true, 2},  // 50 stars: box 1 needs 30
      {2, 2, false, 0},                   // box 2 needs 80
      {3, 2, false, 0},                   // 75 < 80
      {3, 4, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    winBox(0, c.starsInBox0);
    menu->recreateSeasonsPackSelect();
    EXPECT_EQ(!locked(tile(c.box)), c.open);
    EXPECT_EQ(P::getUnlockedForPackLevel(c.box, 0), c.state);
  }
  // 75 + 5 from box 1 reach box 2's 80.
  P::setStarsForPackLevel(3, 1, 0);
  P::setStarsForPackLevel(2, 1, 1);
  menu->recreateSeasonsPackSelect();
  EXPECT_FALSE(locked(tile(2)));
  // Season 1 is locked: box 6 stays shut with 200 stars in its season.
  P::setSeasonUnlockedUnlocked(1, false);
  winBox(5, 3);
  menu->recreateSeasonsPackSelect();
  EXPECT_TRUE(locked(tile(6)));
  // Fewer stars never close a box again.
  winBox(0, 0);
  menu->recreateSeasonsPackSelect();
  EXPECT_FALSE(locked(tile(1)));
}

// Resting on a box whose lock is still to break breaks it once.
TEST_F(ChoosingALevelTest, AnOpenedBoxShowsItsLockBreakingOnce) {
  start();
  winBox(0, 2);
  menu->recreateSeasonsPackSelect();
  ASSERT_EQ(P::getUnlockedForPackLevel(1, 0), 2);
  BaseElement* lock = tile(1)->getChildWithName("lockHideMe");
  ASSERT_NE(lock, nullptr);
  menu->showView(MENU_VIEW_PACK_SELECT);
  menu->packContainer->placeToScrollPoint(1);
  EXPECT_EQ(P::getUnlockedForPackLevel(1, 0), 1);
  EXPECT_EQ(lock->getCurrentTimelineIndex(), 0);
  EXPECT_EQ(P::getLastPackForSeason(0), 1);
  menu->recreateSeasonsPackSelect();
  EXPECT_EQ(tile(1)->getChildWithName("lockHideMe"), nullptr);
  // The next season's tile is no place to reopen the list on.
  menu->packContainer->placeToScrollPoint(5);
  EXPECT_EQ(P::getLastPackForSeason(0), 1);
  // A lock that bursts bursts on the list that shows it, not the last one built.
  P::setUnlockedForPackLevel(3, 2, 0);
  menu->recreateSeasonsPackSelect();
  menu->showView(MENU_VIEW_PACK_SELECT);
  menu->packContainer->placeToScrollPoint(2);
  auto* burst = dynamic_cast<Particles*>(
      menu->getView(MENU_VIEW_PACK_SELECT)->getChildWithName("breakParticles"));
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->particleCount, 10);
  EXPECT_EQ(P::getUnlockedForPackLevel(2, 0), 1);
}

// The grid shows each level's saved state: open with its number and
// stars (and blue star), or a silent padlock; the count leaves blue stars out.
TEST_F(ChoosingALevelTest, TheGridShowsEachLevelsSavedState) {
  start();
  P::setStarsForPackLevel(3, 0, 0);
  P::setBlueStarForPackLevel(true, 0, 0);
  P::setUnlockedForPackLevel(1, 0, 1);
  P::setStarsForPackLevel(1, 0, 1);
  menu->pack = 0;
  menu->preLevelSelect();
  menu->showView(MENU_VIEW_LEVEL_SELECT);
  View* view = menu->activeView();
  BaseElement* grid = view->getChildWithName("levelsBox");
  ASSERT_NE(grid, nullptr);
  const struct {
    int level;
    int bid;
    int strip;  // the star strip's quad, -1: none
    bool blue;
  } cases[] = {{0, 1000, 5, true}, {1, 1001, 3, false}, {2, -1, -1, false}, {24, -1, -1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    auto* area =
        dynamic_cast<TouchBaseElement*>(grid->getChild(c.level / 5)->getChild(c.level % 5));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->bid, c.bid);
    BaseElement* picture = area->getChild(0);
    EXPECT_EQ(picture->childsCount(), c.strip < 0 ? 0 : c.blue ? 3 : 2);
    if (c.strip >= 0) {
      EXPECT_EQ(shownTexts(picture)[0], std::to_string(c.level + 1));
      EXPECT_EQ(dynamic_cast<Image*>(picture->getChild(1))->getDrawQuad(), c.strip);
    }
  }
  EXPECT_EQ(shownTexts(view->getChildWithName("starText"))[0], "4/75");
}

// The ribbon down the middle of a box's cover runs to the screen's foot on
// every device, the tablets' taller screens too.
TEST_F(ChoosingALevelTest, TheCoversRibbonReachesTheScreensFoot) {
  for (const char* device : {"phone", "retina", "tall", "tablet", "retina-tablet"}) {
    SCOPED_TRACE(device);
    start(device);
    menu->pack = 0;
    menu->preLevelSelect();
    menu->showView(MENU_VIEW_LEVEL_SELECT);
    game->framesDrawingTheLast(40);
    BaseElement* ribbon = menu->activeView()->getChildWithName("ribbon");
    ASSERT_NE(ribbon, nullptr);
    const RgbaImage image = screen();
    keep(image, std::string("ribbon-") + device + ".png");
    // The ribbon's colour under the grid, in its column, is there at the
    // foot too.
    const int x = static_cast<int>(ribbon->drawX + ribbon->width / 2);
    const auto under = meanColour(image, x, image.height * 85 / 100);
    const auto foot = meanColour(image, x, image.height - 3);
    EXPECT_GT(under[0], 170) << "the ribbon is red";
    for (int channel = 0; channel < 3; ++channel) EXPECT_NEAR(foot[channel], under[channel], 24);
    quit();
  }
}

// After a level: the main menu (0), the same box's levels (1), or the box
// list moving on to the next box (2).
TEST_F(ChoosingALevelTest, ALevelReturnsWhereItsExitCodeSays) {
  levels.writeLevel(1, 3, fixtureLevelText());
  start();
  P::setLastPackForSeason(0, 0);
  const struct {
    int code;
    int view;
  } cases[] = {{EXIT_TO_MAIN_MENU, MENU_VIEW_MAIN},
               {EXIT_TO_LEVEL_SELECT, MENU_VIEW_LEVEL_SELECT},
               {EXIT_PACK_FINISHED, MENU_VIEW_PACK_SELECT}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    game->menu()->chooseLevel(1, 3);
    ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_GAME));
    dynamic_cast<GameController*>(game->root().getChild(ROOT_CHILD_GAME))->exitWithCode(c.code);
    ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_MENU));
    menu = game->menu();
    EXPECT_EQ(menu->activeViewID(), c.view);
    if (c.code == EXIT_TO_LEVEL_SELECT) {
      EXPECT_EQ(menu->pack, 1);
    }
  }
  // The list slides to box 2 and rests there.
  EXPECT_TRUE(menu->showNextPackStatus);
  game->frames(120);
  EXPECT_FALSE(menu->showNextPackStatus);
  EXPECT_EQ(menu->currentPackIndex, 2);
  EXPECT_EQ(P::getLastPackForSeason(0), 2);
}

// The knob follows the list over a track of 20 per box, its bullet lights
// up, and dragging it scrolls the list.
TEST_F(ChoosingALevelTest, TheLiftFollowsTheListAndScrollsIt) {
  start();
  menu->showView(MENU_VIEW_PACK_SELECT + 2);
  auto* bar = dynamic_cast<HLiftScrollbar*>(menu->liftScrollbar);
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->getTotalScrollPoints(), 7);  // seven boxes, no next season
  const float margin = (bar->width - 2 - 7 * 20) / 2;
  menu->packContainer->placeToScrollPoint(3);
  game->frames(30);
  const float maxScroll = menu->packContainer->getMaxScroll().x;
  EXPECT_FLOAT_EQ(maxScroll, -menu->packContainer->getScrollPoint(6).x) << "the last box centres";
  EXPECT_NEAR(bar->lift->x,
              1 + margin + 140 * (-menu->packContainer->getScrollPoint(3).x / maxScroll), 0.01f);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(dynamic_cast<Image*>(menu->bulletContainer->getChild(i))->getDrawQuad(),
              i == 3 ? 18 : 17)
        << i;
  }
  // A drag to the far end scrolls the list to its end, and the last bullet lights.
  const float y = bar->lift->drawY + bar->lift->height / 2;
  bar->lift->onTouchDownXY(bar->lift->drawX + bar->lift->width / 2, y);
  bar->lift->onTouchMoveXY(SCREEN_WIDTH * 2, y);
  EXPECT_FLOAT_EQ(bar->lift->x, bar->lift->maxX);
  EXPECT_FLOAT_EQ(menu->packContainer->getScroll().x, maxScroll);
  bar->lift->onTouchUpXY(SCREEN_WIDTH * 2, y);
  game->frames(60);
  EXPECT_EQ(dynamic_cast<Image*>(menu->bulletContainer->getChild(6))->getDrawQuad(), 18);
}

// A quick flick across the box list scrolls it to the next box and opens
// nothing, even when the window reports only its press and its release; a
// tap opens the box under the finger.
TEST_F(ChoosingALevelTest, AFlickScrollsTheBoxListAndATapOpensTheBox) {
  start();
  P::setAttemptsForPackLevel(1, 0, 0);     // no intro
  KVBRootController::bannerFeedArrived();  // the start-up's age gate is passed
  menu->showSeasonViewWithMovie(MENU_VIEW_PACK_SELECT, false);
  game->frames(30);
  ASSERT_EQ(menu->activeViewID(), MENU_VIEW_PACK_SELECT);
  const float y = SCREEN_HEIGHT / 2;
  const float x = SCREEN_WIDTH * 0.75f;
  game->host().touchBegan(0, x, y);
  game->frames(1);
  game->host().touchEnded(0, x - 150, y);
  game->frames(60);
  EXPECT_EQ(menu->activeViewID(), MENU_VIEW_PACK_SELECT) << "a flick opens nothing";
  EXPECT_EQ(menu->currentPackIndex, 1) << "it scrolled to the next box";

  game->host().touchBegan(0, SCREEN_WIDTH / 2, y);
  game->host().touchEnded(0, SCREEN_WIDTH / 2, y);
  game->frames(30);
  EXPECT_NE(menu->popup, nullptr) << "a tap on the locked box tells what it needs";
}

// A touch on the box list that moves beyond the tap distance is a drag,
// however slow or fast, and presses neither an open box nor a locked one
// (whose popup would tell what it needs), even when the finger rested on
// it before moving; a touch that stays within the tap distance is a tap,
// however long it rests.
TEST_F(ChoosingALevelTest, OnlyATouchThatStaysWithinTheTapDistanceOpensABox) {
  start();
  P::setAttemptsForPackLevel(1, 0, 0);     // no intro
  KVBRootController::bannerFeedArrived();  // the start-up's age gate is passed
  const struct {
    const char* gesture;
    int rest;    // frames the finger rests before it moves
    int frames;  // frames over which it moves
    float length;
    bool opens;
  } cases[] = {
      {"a fast flick", 0, 2, 150, false},
      {"a flick after a short rest", 8, 3, 120, false},
      {"a medium drag", 8, 40, 60, false},
      {"a slow drag back to the same box", 20, 60, 30, false},
      {"a long press", 40, 0, 0, true},
      {"a press that wobbles within the tap distance", 10, 4, 5, true},
  };
  const float y = SCREEN_HEIGHT / 2;
  const float x = SCREEN_WIDTH / 2;
  for (const auto& c : cases) {
    for (const int box : {0, 1}) {  // box 0 is open, box 1 locked
      SCOPED_TRACE(testing::Message() << c.gesture << " on box " << box);
      menu->showSeasonViewWithMovie(MENU_VIEW_PACK_SELECT, false);
      menu->packContainer->placeToScrollPoint(box);
      game->framesDrawingTheLast(30);
      ASSERT_EQ(menu->activeViewID(), MENU_VIEW_PACK_SELECT);
      // Towards the next box from the first, back towards the first from the second.
      const float direction = box == 0 ? -1.0f : 1.0f;
      game->host().touchBegan(0, x, y);
      game->frames(c.rest);
      for (int f = 1; f <= c.frames; ++f) {
        game->host().touchMoved(0, x + direction * c.length * static_cast<float>(f) / c.frames, y);
        game->frames(1);
      }
      game->host().touchEnded(0, x + direction * c.length, y);
      game->framesDrawingTheLast(40);
      const bool opened =
          box == 0 ? menu->activeViewID() == MENU_VIEW_LEVEL_SELECT : menu->popup != nullptr;
      EXPECT_EQ(opened, c.opens);
      if (menu->popup != nullptr) menu->onButtonPressed(MENU_BUTTON_BOX_MISSING_OK);
      game->framesDrawingTheLast(30);
    }
  }
}

// From the main menu through season 1 and box 1 to level 1, each screen as
// the player sees it: the box list shows Gulpo through its window.
TEST_F(ChoosingALevelTest, ThePlayerGoesFromTheMainMenuToALevel) {
  levels.writeLevel(0, 0, fixtureLevelText());
  start();
  P::setAttemptsForPackLevel(1, 0, 0);
  game->frames(30);
  keep(screen(), "select-main-menu.png");
  menu->onButtonPressed(MENU_BUTTON_PLAY);
  game->frames(30);
  EXPECT_EQ(menu->activeViewID(), MENU_VIEW_SEASON_SELECT);
  keep(screen(), "select-seasons.png");
  menu->onButtonPressed(MENU_BUTTON_SEASON);
  game->frames(30);
  ASSERT_EQ(menu->activeViewID(), MENU_VIEW_PACK_SELECT);
  const RgbaImage boxes = screen();
  keep(boxes, "select-season-1.png");
  // Gulpo's green through box 1's window.
  const std::uint8_t* p = boxes.at(149, 250);
  EXPECT_GT(p[1], p[0] + 40) << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
  menu->onButtonPressed(MENU_BUTTON_BOX);
  game->frames(30);
  ASSERT_EQ(menu->activeViewID(), MENU_VIEW_LEVEL_SELECT);
  keep(screen(), "select-box-1.png");
  menu->onButtonPressed(MENU_BUTTON_LEVEL);
  ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_GAME));
  game->frames(60);
  keep(screen(), "select-level-1.png");
}

// The intro plays once, on the way into the first level of the first run.
// Once that level was started, neither the first season nor the first level
// (won or not) brings it back: each opens at once.
TEST_F(ChoosingALevelTest, TheIntroIsNotPlayedAgainAfterTheFirstLevel) {
  levels.writeLevel(0, 0, fixtureLevelText());
  start();
  for (const int score : {0, 1500}) {
    SCOPED_TRACE(score);
    P::setAttemptsForPackLevel(1, 0, 0);
    P::setScoreForPackLevel(score, 0, 0);
    menu->showView(MENU_VIEW_SEASON_SELECT);
    menu->onButtonPressed(MENU_BUTTON_SEASON);
    game->frames(2);
    EXPECT_EQ(menu->activeViewID(), MENU_VIEW_PACK_SELECT);
    menu->onButtonPressed(MENU_BUTTON_BOX);
    game->frames(2);
    ASSERT_EQ(menu->activeViewID(), MENU_VIEW_LEVEL_SELECT);
    menu->chooseLevel(0, 0);
    EXPECT_NE(menu->activeViewID(), MENU_VIEW_MOVIE);
    EXPECT_FALSE(menu->replayingIntroMovie);
    ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_GAME));
    EXPECT_EQ(game->root().getMapName(), "1_1.xml");
    quit();
    start();
  }
}

}  // namespace
