// Every popup's texts as the player sees them, in every language the game
// ships and on every device: each text set on a picture of its popup (its
// card, a speech bubble, a plate) lies on that picture's paper and keeps a
// margin inside it (LettersOnPaper.h). Buttons fit their own labels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classes/app/GamePopups.h"
#include "classes/app/LaunchedGame.h"
#include "classes/app/LettersOnPaper.h"
#include "classes/widgets/ElementTree.h"
#include "classes/widgets/TextsFit.h"
#include "tillerkit/visual/GenericButton.h"
#include "tillerkit/visual/ScrollableContainer.h"

namespace {

template <class T>
bool inA(const BaseElement& e) {
  for (const BaseElement* a = e.parent; a != nullptr; a = a->parent) {
    if (dynamic_cast<const T*>(a) != nullptr) return true;
  }
  return false;
}

// The shown texts of the popup that lie on one of its pictures, but the
// labels of buttons and the rows of scrolled lists, which scroll under
// their list's edges (lay the popup out first).
std::vector<BaseElement*> textsOnPictures(BaseElement& popup) {
  std::vector<Text*> texts;
  texts_fit::collect(popup, texts);
  std::vector<BaseElement*> onPictures;
  for (Text* text : texts) {
    if (inA<GenericButton>(*text) || inA<ScrollableContainer>(*text)) continue;
    if (texts_fit::pictureElementUnder(*text, texts_fit::letterBox(*text)) != nullptr) {
      onPictures.push_back(text);
    }
  }
  return onPictures;
}

class PopupCardsTest : public GameTest, public ::testing::WithParamInterface<const char*> {
protected:
  // The game on the device, over the menu or in the first level. The checks
  // draw their popups alone: the screen under them is not drawn on the way
  // (drawing is most of a frame's time under the software driver).
  void start(bool inALevel) {
    if (inALevel) {
      ASSERT_TRUE(launch({}, GetParam(), 1, 1).ready()) << game->error();
      game->root().setDrawing(false);
      ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_GAME));
    } else {
      ASSERT_TRUE(launch({}, GetParam()).ready()) << game->error();
      game->root().setDrawing(false);
      ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_MENU));
      game->root().setViewTransition(TRANSITION_NONE);  // no captures of the screen to fade
    }
  }

  void check(const game_popups::GamePopup& row, const std::string& where) {
    const game_popups::Opened opened = row.open(*game);
    ASSERT_NE(opened.popup, nullptr) << where << " opened nothing";
    BaseElement& popup = *opened.popup;
    popup.update(1.0f);  // its opening stretch has ended
    const auto draw = [&] { popup.draw(); };
    layOutOnCanvas(draw);
    const std::vector<BaseElement*> texts = textsOnPictures(popup);
    EXPECT_FALSE(texts.empty()) << where << " shows no text on its card";
    for (const std::string& failure :
         letters_on_paper::failures(letters_on_paper::lettersOnPaper(draw, texts), where)) {
      ADD_FAILURE() << failure;
    }
    game_popups::close(*game, opened);
  }
};

TEST_P(PopupCardsTest, EveryPopupsTextKeepsAMarginInsideItsCard) {
  for (bool inALevel : {false, true}) {
    ASSERT_NO_FATAL_FAILURE(start(inALevel));
    for (const char* language : texts_fit::kLanguages) {
      texts_fit::useLanguage(language);
      if (!inALevel) {
        game->menu()->changeLang();
        game->menu()->showView(MENU_VIEW_MAIN);
        game->frames(5);  // the language's pictures are in (undrawn)
      }
      for (const game_popups::GamePopup& row : game_popups::all()) {
        if (row.overALevel == inALevel) check(row, std::string(language) + " " + row.name);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, PopupCardsTest,
                         ::testing::Values("phone", "retina", "tall", "tablet", "retina-tablet"));

}  // namespace
