// Every text of the level screen fits the room its screen gives it
// (TextsFit.h), in every language the game ships, at both device scales and
// on the tall screen: the heads-up display, the pause menu, the result panel
// of each star count with its hint panel, the tips and the hint offer. The
// level's caption shows its title above its numbers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classes/app/DrawnAlone.h"
#include "classes/app/LaunchedGame.h"
#include "classes/hints/HintPopup.h"
#include "classes/level/effects/SuperpowerTip.h"
#include "classes/play/GameController.h"
#include "classes/play/NotificationPermissionsPopup.h"
#include "classes/play/TutorialTip.h"
#include "classes/widgets/ElementTree.h"
#include "classes/widgets/GameStrings.h"
#include "classes/widgets/TextsFit.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/visual/View.h"
#include "tillerkit/visual/font/Text.h"

namespace {

// The lines the result panel shows for 0 to 3 stars, the tips' messages.
constexpr int kPassLines = 15;
constexpr int kMagnetTutorial = 310;
constexpr int kSuperpowerTips[] = {142, 143};

std::string text(int index) { return gameString(gameStringID(index)); }

class LevelTextsFitTest : public GameTest, public ::testing::WithParamInterface<const char*> {
protected:
  void TearDown() override {
    GameController::unlimited = {};
    GameTest::TearDown();
  }

  GameController& open() {
    LaunchedGame& running = launch({}, GetParam(), 1, 1);
    EXPECT_TRUE(running.ready()) << running.error();
    EXPECT_TRUE(running.framesUntilActive(ROOT_CHILD_GAME));
    return *dynamic_cast<GameController*>(game->root().getChild(ROOT_CHILD_GAME));
  }

  static void check(BaseElement& element, const std::string& where) {
    layOut(element);
    for (const std::string& overflow : texts_fit::overflows(element, where)) {
      ADD_FAILURE() << overflow;
    }
  }
};

bool no() { return false; }

TEST_P(LevelTextsFitTest, EveryLevelTextFitsItsRoomInEveryLanguage) {
  // Counted boosters: their counters and the shop's button are shown.
  GameController::unlimited = {&no, &no, &no};
  GameController& running = open();
  for (const char* language : texts_fit::kLanguages) {
    SCOPED_TRACE(language);
    texts_fit::useLanguage(language);
    const std::string lang = std::string(language) + " ";
    // A level screen built in this language, its pause menu shown.
    Ref<GameController> level = create<GameController>(&game->root());
    View* view = level->getView(0);
    level->pauseMenu()->setEnabled(true);
    check(*view, lang + "level screen");
    level->pauseMenu()->setEnabled(false);

    // The panel with its hint panel; the promotion's letter, posed by its
    // own animation, only comes with the promotion.
    LevelResultPanel* result = level->box()->result();
    result->setEnabled(true);
    result->getChildWithName("hintPanel")->visible = true;
    result->getChildWithName("crosspromo3_holder")->visible = false;
    for (int stars = 0; stars <= 3; ++stars) {
      result->text("passText")->setString(text(kPassLines + stars));
      result->resetTextAlpha();
      check(*result, lang + "result panel, " + std::to_string(stars) + " stars");
    }

    Ref<TutorialTip> magnetTip = create<TutorialTip>();
    magnetTip->showWithMessage(text(kMagnetTutorial));
    check(*magnetTip, lang + "magnet tip");
    for (int tip : kSuperpowerTips) {
      Ref<SuperpowerTip> superpowerTip = create<SuperpowerTip>();
      superpowerTip->showWithMessage(text(tip));
      check(*superpowerTip, lang + "superpower tip " + std::to_string(tip));
    }
    Ref<HintPopup> offer = create<HintPopup>(HINT_POPUP_PROMOTION, &running);
    offer->update(1.0f);
    check(*offer, lang + "hint offer");
    Ref<NotificationPermissionsPopup> question = create<NotificationPermissionsPopup>();
    question->update(1.0f);
    check(*question, lang + "notification question");
  }
}

// The caption that opens a level, drawn by itself: its title ("Level") and
// its numbers ("1 - 1") have rows of their own, the title's above.
TEST_P(LevelTextsFitTest, TheLevelCaptionsTitleStandsAboveItsNumbers) {
  GameController& level = open();
  GameScene* scene = level.scene();
  for (const char* language : texts_fit::kLanguages) {
    SCOPED_TRACE(language);
    texts_fit::useLanguage(language);
    scene->show();  // the level again, with its caption in this language
    BaseElement* pool = scene->staticAniPool.get();
    auto* numbers = dynamic_cast<Text*>(pool->getChild(pool->childsCount() - 1));
    ASSERT_NE(numbers, nullptr);
    auto* title = dynamic_cast<Text*>(numbers->getChild(0));
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(title->getString(), text(19));
    numbers->color = RGBAColor{1, 1, 1, 1};
    const auto place = [&] { numbers->draw(); };
    title->visible = false;
    const std::vector<bool> numberRows =
        inkRows(drawnAlone(*game, place, [&] { numbers->draw(); }));
    title->visible = true;
    const std::vector<bool> titleRows = inkRows(drawnAlone(*game, place, [&] { title->draw(); }));
    const auto first = [](const std::vector<bool>& rows) {
      return static_cast<int>(std::find(rows.begin(), rows.end(), true) - rows.begin());
    };
    const auto last = [](const std::vector<bool>& rows) {
      return static_cast<int>(rows.rend() - std::find(rows.rbegin(), rows.rend(), true)) - 1;
    };
    ASSERT_LT(first(titleRows), static_cast<int>(titleRows.size())) << "the title is drawn";
    ASSERT_LT(first(numberRows), static_cast<int>(numberRows.size())) << "the numbers are drawn";
    EXPECT_LT(last(titleRows), first(numberRows));
  }
}

// The tablet is not yet among them: its popups still draw the phone's art
// under texts laid out at its own scale.
INSTANTIATE_TEST_SUITE_P(Devices, LevelTextsFitTest, ::testing::Values("phone", "retina", "tall"));

}  // namespace
