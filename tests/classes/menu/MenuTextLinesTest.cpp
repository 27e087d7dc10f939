// The lines of the menu's wrapped texts stand apart on the screen, in every
// language the game ships: the About text drawn alone has a clear row of
// pixels between each line and the next.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classes/app/DrawnAlone.h"
#include "classes/app/LaunchedGame.h"
#include "classes/menu/MenuController.h"
#include "classes/widgets/ElementTree.h"
#include "classes/widgets/GameStrings.h"
#include "classes/widgets/TextsFit.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/visual/View.h"
#include "tillerkit/visual/font/Text.h"

namespace {

constexpr int kAboutText = 92;
class MenuTextLinesTest : public GameTest, public ::testing::WithParamInterface<const char*> {};

// Runs of rows holding ink, top to bottom.
int inkRuns(const RgbaImage& image) {
  int runs = 0;
  bool before = false;
  for (bool ink : inkRows(image)) {
    runs += ink && !before ? 1 : 0;
    before = ink;
  }
  return runs;
}

TEST_P(MenuTextLinesTest, TheAboutTextsLinesLeaveRoomBetweenThem) {
  ASSERT_TRUE(launch({}, GetParam()).ready()) << game->error();
  ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_MENU));
  game->root().setViewTransition(TRANSITION_NONE);  // no captures of the screen to fade
  MenuController* menu = game->menu();
  for (const char* language : texts_fit::kLanguages) {
    SCOPED_TRACE(language);
    texts_fit::useLanguage(language);
    menu->changeLang();
    BaseElement* view = menu->getView(MENU_VIEW_ABOUT);
    const std::string aboutText = gameString(gameStringID(kAboutText));
    auto* about = dynamic_cast<Text*>(findElement(view, [&](BaseElement* e) {
      auto* text = dynamic_cast<Text*>(e);
      return text != nullptr && text->getString().value_or("") == aboutText;
    }));
    ASSERT_NE(about, nullptr);
    const RgbaImage drawn = drawnAlone(
        *game, [&] { view->draw(); }, [&] { about->draw(); });
    EXPECT_EQ(inkRuns(drawn), about->formattedStrings->count());
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, MenuTextLinesTest, ::testing::Values("phone", "retina"));

}  // namespace
