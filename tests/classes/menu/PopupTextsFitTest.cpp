// Every text of the popups the menu shows (GamePopups.h: the booster shop on
// each tab, the gifts, the daily reward, the age question, the locked box,
// the new cartoon, the finished game, the cloud question and the platform's
// alerts the game shows as popups) fits the room its
// popup gives it (TextsFit.h), in every language the game ships, on every
// device.

#include <gtest/gtest.h>

#include <string>

#include "classes/app/GamePopups.h"
#include "classes/app/LaunchedGame.h"
#include "classes/menu/MenuController.h"
#include "classes/popups/ListPopup.h"
#include "classes/widgets/ElementTree.h"
#include "classes/widgets/TextsFit.h"
#include "tillerkit/visual/View.h"

namespace {

class PopupTextsFitTest : public GameTest, public ::testing::WithParamInterface<const char*> {};

// Each popup opened all the way over the menu's main view, checked and taken
// away again.
TEST_P(PopupTextsFitTest, EveryPopupTextFitsItsPopupInEveryLanguage) {
  ASSERT_TRUE(launch({}, GetParam()).ready()) << game->error();
  ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_MENU));
  game->root().setViewTransition(TRANSITION_NONE);  // no captures of the screen to fade
  MenuController* menu = game->menu();
  for (const char* language : texts_fit::kLanguages) {
    SCOPED_TRACE(language);
    texts_fit::useLanguage(language);
    menu->changeLang();
    menu->showView(MENU_VIEW_MAIN);
    for (const game_popups::GamePopup& row : game_popups::all()) {
      if (row.overALevel) continue;
      const std::string where = std::string(language) + " " + row.name;
      const game_popups::Opened opened = row.open(*game);
      ASSERT_NE(opened.popup, nullptr) << where << " opened nothing";
      // The lists' rows scroll under their edges: GameCenterPopupsTest
      // checks them as such.
      if (dynamic_cast<ListPopup*>(opened.popup) == nullptr) {
        opened.popup->update(1.0f);  // its opening stretch has ended
        layOut(*menu->getView(menu->activeViewID()));
        for (const std::string& overflow : texts_fit::overflows(*opened.popup, where)) {
          ADD_FAILURE() << overflow;
        }
      }
      game_popups::close(*game, opened);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, PopupTextsFitTest,
                         ::testing::Values("phone", "retina", "tall", "tablet", "retina-tablet"));

}  // namespace
