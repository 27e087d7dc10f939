// The options' trophy and leaderboard buttons open the game's own lists of
// the achievements (earned first, each with its medal) and of the player's
// score in every box, in the player's language; without a signed-in player
// an alert from the string table says how to sign in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "GameCenter/GameCenterIdentifiers.h"
#include "classes/app/LaunchedGame.h"
#include "classes/menu/GameCenterLists.h"
#include "classes/menu/MenuController.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/widgets/DeviceValues.h"
#include "classes/widgets/ElementTree.h"
#include "classes/widgets/GameStrings.h"
#include "platform/MainThreadQueue.h"
#include "platform/PngWriter.h"
#include "platform/Window.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/app/GLCanvas.h"
#include "tillerkit/core/ApplicationSettings.h"
#include "tillerkit/core/CurrentLocale.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/View.h"

namespace {

using Ids = GameCenterIdentifiers;

const char* const kLanguages[] = {"en", "ru", "de", "fr", "ko", "ja", "br", "es", "it", "nl", "zh"};

class GameCenterPopupsTest : public GameTest {
protected:
  void start(const char* device = "phone") {
    ASSERT_TRUE(launch({}, device).ready()) << game->error();
    KVBPreferences::setAttemptsForPackLevel(1, 0, 0);
    ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_MENU));
    menu = game->menu();
    game->root().startAdultTracking();
    game->frames(2);
    menu->showView(MENU_VIEW_OPTIONS);
  }
  void speak(const char* language) {
    setCurrentLocale(language);
    Application::sharedAppSettings()->setString(SETTING_LOCALE, language);
    menu->changeLang();
    menu->showView(MENU_VIEW_OPTIONS);
  }
  // Presses the button and runs frames until the popup of that name is up.
  BaseElement* open(int button, const char* name) {
    menu->onButtonPressed(button);
    for (int i = 0; i < 60 && popupNamed(name) == nullptr; ++i) game->frames(1);
    game->frames(40);  // opened
    return popupNamed(name);
  }
  BaseElement* popupNamed(const char* name) { return menu->activeView()->getChildWithName(name); }
  RgbaImage screen() {
    return game->app().window()->readPixels(Application::sharedCanvas()->viewFramebuffer());
  }
  static std::string stringAt(int index) { return gameString(gameStringID(index)); }
  // Kept for a look when GULPO_SCREENSHOTS names a folder.
  static void keep(const RgbaImage& image, const std::string& name) {
    const char* folder = std::getenv("GULPO_SCREENSHOTS");
    if (folder != nullptr && *folder != '\0') writePng(std::string(folder) + "/" + name, image);
  }

  MenuController* menu = nullptr;
};

// In every language the alert's title and message are the table's; the
// English words are not shown in Russian.
TEST_F(GameCenterPopupsTest, TheSignInAlertSpeaksThePlayersLanguage) {
  start();
  AchievementsService::shared().signOut();
  game->frames(2);
  for (const char* language : {"en", "ru", "ja"}) {
    SCOPED_TRACE(language);
    speak(language);
    for (int button : {MENU_BUTTON_ACHIEVEMENTS, MENU_BUTTON_LEADERBOARDS}) {
      menu->onButtonPressed(button);
      BaseElement* alert = popupNamed("alert");
      ASSERT_NE(alert, nullptr);
      const std::vector<std::string> texts = shownTexts(alert);
      for (int index : {400, 401, 321, 32}) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), stringAt(index)), texts.end()) << index;
      }
      if (std::string(language) != "en") {
        EXPECT_EQ(std::find(texts.begin(), texts.end(), "Game Center Disabled"), texts.end());
      }
      menu->activeView()->removeChildWithName("alert");
    }
  }
}

// Earned achievements come first with the gold medal, the others follow with
// the grey one; the count of earned ones heads the list. The popup is drawn
// over the options and its OK button closes it.
TEST_F(GameCenterPopupsTest, TheAchievementsListShowsEarnedAndNotEarned) {
  start();
  AchievementsService& service = AchievementsService::shared();
  for (const char* suffix : {".acPopStar", Ids::boxCompleted(0)->suffix}) {
    service.reportAchievement({Ids::identifier(suffix), 100}, nullptr);
  }
  service.reportAchievement({Ids::identifier(".acWebWrecker"), 40}, nullptr);
  MainThreadQueue::shared().drain();
  auto* popup = dynamic_cast<ListPopup*>(open(MENU_BUTTON_ACHIEVEMENTS, "achievements"));
  ASSERT_NE(popup, nullptr);
  const std::size_t total = GameCenterLists::achievements().size();
  EXPECT_EQ(total, Ids::descriptions().size());
  ASSERT_EQ(popup->rows->childsCount(), static_cast<int>(total));
  const std::vector<std::string> texts = shownTexts(popup);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "2 of " + std::to_string(total) + " earned"),
            texts.end());
  auto medalOf = [&](int row) {
    auto* medal = dynamic_cast<Image*>(findElement(popup->rows->getChild(row), [](BaseElement* e) {
      return dynamic_cast<Image*>(e) != nullptr;
    }));
    return medal != nullptr ? medal->getDrawQuad() : -1;
  };
  const std::vector<std::string> first = shownTexts(popup->rows->getChild(0));
  const std::vector<std::string> second = shownTexts(popup->rows->getChild(1));
  EXPECT_EQ(first.front(), stringAt(71));  // the first box, earned before popping
  EXPECT_EQ(second.front(), stringAt(420));
  EXPECT_EQ(medalOf(0), 8);
  EXPECT_EQ(medalOf(1), 8);
  EXPECT_EQ(medalOf(2), 9);  // what is not earned, the web wrecker at 40 included

  // On the screen: the panel covers the options, the gold medal and the grey
  // one show in their rows.
  const RgbaImage image = screen();
  keep(image, "achievements.png");
  auto pixelOf = [&](BaseElement* row) {
    BaseElement* medal = findElement(row, [](BaseElement* e) { return dynamic_cast<Image*>(e); });
    return image.at(static_cast<int>(medal->drawX + medal->width / 2),
                    static_cast<int>(medal->drawY + medal->height * 0.62f));
  };
  const std::uint8_t* gold = pixelOf(popup->rows->getChild(0));
  EXPECT_GT(gold[0], 200);
  EXPECT_GT(gold[1], 120);
  EXPECT_LT(gold[2], 120);
  const std::uint8_t* grey = pixelOf(popup->rows->getChild(2));
  EXPECT_LT(std::abs(grey[0] - grey[2]), 60) << int(grey[0]) << " " << int(grey[2]);

  game->frames(1);
  GenericButton* ok = findButton(popup, 0);
  ASSERT_NE(ok, nullptr);
  EXPECT_TRUE(tapOn(*menu->activeView(), *ok));
  game->frames(40);
  EXPECT_EQ(popupNamed("achievements"), nullptr);
}

// Every box has its row: the player's best score where there is one (other
// players' scores are not the player's), the table's word where there is
// none.
TEST_F(GameCenterPopupsTest, TheLeaderboardsListThePlayersScoreInEachBox) {
  start();
  AchievementsService& service = AchievementsService::shared();
  const std::string paper = Ids::identifier(Ids::boxLeaderboardSuffix(0));
  const std::string tin = Ids::identifier(Ids::boxLeaderboardSuffix(2));
  service.reportScore(paper, 1200, nullptr);
  service.reportScore(paper, 1500, nullptr);
  service.reportScore(tin, 800, nullptr);
  MainThreadQueue::shared().drain();
  const std::vector<AchievementsService::ScoreReport> someoneElse = {{"rival", paper, 99999}};
  std::vector<AchievementsService::ScoreReport> scores = service.scores();
  scores.insert(scores.end(), someoneElse.begin(), someoneElse.end());
  Ref<ListPopup> list = GameCenterLists::createLeaderboardsPopup(scores, service.playerID());
  ASSERT_EQ(list->rows->childsCount(), Ids::BOXES_COUNT);
  EXPECT_EQ(shownTexts(list->rows->getChild(0)), (std::vector<std::string>{stringAt(71), "1500"}));
  EXPECT_EQ(shownTexts(list->rows->getChild(1)),
            (std::vector<std::string>{stringAt(72), stringAt(407)}));
  EXPECT_EQ(shownTexts(list->rows->getChild(2)), (std::vector<std::string>{stringAt(73), "800"}));

  EXPECT_NE(open(MENU_BUTTON_LEADERBOARDS, "leaderboards"), nullptr);
  keep(screen(), "leaderboards.png");
}

// "text (width at left, room)" for every text of the popup that does not
// stand clear of the panel's frame: at least 30 phone units in from either
// side of the panel (the heading's texts included; the OK button fits its
// label itself).
std::vector<std::string> overflows(ListPopup& popup) {
  std::vector<std::string> found;
  const BaseElement& panel = *popup.list->parent;
  const float margin = byDeviceScale(30);
  const float room = panel.width - 2 * margin;
  findElement(&popup, [&](BaseElement* e) {
    auto* text = dynamic_cast<Text*>(e);
    if (text == nullptr || !text->getString() || dynamic_cast<GenericButton*>(e->parent->parent)) {
      return false;
    }
    // Scaled about its middle or the point it names.
    const float pivot =
        text->drawX + text->width / 2 + (text->scaleInRotationCenter ? text->rotationCenterX : 0);
    const float width = text->getRealWidth() * text->scaleX;
    const float left = pivot + (text->drawX - pivot) * text->scaleX - panel.drawX - margin;
    if (left < -1 || left + width > room + 1) {
      found.push_back("\"" + *text->getString() + "\" (" + std::to_string(width) + " at " +
                      std::to_string(left) + ", room " + std::to_string(room) + ")");
    }
    return false;
  });
  return found;
}

class GameCenterPopupsFitTest : public GameCenterPopupsTest,
                                public ::testing::WithParamInterface<const char*> {};

// Every text of both lists stays clear of the panel's frame, in every
// language, at both device scales and on the tablet.
TEST_P(GameCenterPopupsFitTest, EveryTextStandsClearOfTheFrameInEveryLanguage) {
  start(GetParam());
  for (const char* language : kLanguages) {
    SCOPED_TRACE(language);
    speak(language);
    std::map<std::string, double> half;
    for (const auto& entry : GameCenterLists::achievements()) half[entry.identifier] = 100;
    for (Ref<ListPopup> popup : {GameCenterLists::createAchievementsPopup(half),
                                 GameCenterLists::createLeaderboardsPopup({{"p", ".x", 1}}, "p")}) {
      // Every row is placed while it shows: the list is scrolled through.
      const float end = popup->list->getMaxScroll().y;
      for (float y = 0; y < end + popup->list->height; y += popup->list->height) {
        popup->list->setScroll(Vector{0, std::min(y, end)});
        layOut(*popup);
      }
      for (const std::string& overflow : overflows(*popup)) ADD_FAILURE() << overflow;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, GameCenterPopupsFitTest,
                         ::testing::Values("phone", "retina", "tablet"));

}  // namespace
