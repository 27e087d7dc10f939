// Every text of the level screen fits the room its screen gives it
// (TextsFit.h), in every language the game ships, on every device: the heads-up display, the pause
// menu, the result panel of each star count with its hint panel, the tips and the hint offer. The
// level's caption shows its title above its numbers.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "classes/app/DrawnAlone.h"
#include "classes/app/LaunchedGame.h"
#include "classes/app/LettersOnPaper.h"
#include "classes/hints/HintPopup.h"
#include "classes/level/effects/SuperpowerTip.h"
#include "classes/play/GameController.h"
#include "classes/play/LevelResultPanel.h"
#include "classes/play/NotificationPermissionsPopup.h"
#include "classes/play/TutorialTip.h"
#include "classes/widgets/ElementTree.h"
#include "classes/widgets/GameStrings.h"
#include "classes/widgets/TextsFit.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/visual/GenericButton.h"
#include "tillerkit/visual/Image.h"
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

// The result panel's labels as the player sees them, in every language: at
// each step of the counting (the star bonus with its value, the time with
// its value, the closing line; after a booster its line) every letter lies
// on the card's paper with a margin (LettersOnPaper.h); the stamp of a new
// best score covers no part of the score's digits; the buttons' labels share
// one size.
TEST_P(LevelTextsFitTest, EveryResultPanelLabelFitsItsCard) {
  open();
  for (const char* language : texts_fit::kLanguages) {
    SCOPED_TRACE(language);
    texts_fit::useLanguage(language);
    // The language's stamp, as a level opened in it loads.
    const int stampPack[] = {LevelResultPanel::STAMP_RESOURCE, RESOURCE_PACK_END};
    Application::sharedResourceMgr()->loadPack(stampPack);
    Application::sharedResourceMgr()->loadImmediately();
    Ref<GameController> level = create<GameController>(&game->root());
    LevelResultPanel* panel = level->box()->result();
    panel->time = 5.3f;
    panel->starBonus = 3000;
    panel->timeBonus = 2470;
    panel->shouldShowImprovedResult = true;
    // Its buttons' labels (a row of two under one) share one size.
    std::vector<float> labelScales;
    for (int i = 0; i < panel->childsCount(); ++i) {
      if (auto* button = dynamic_cast<GenericButton*>(panel->getChild(i))) {
        labelScales.push_back(button->getChild(0)->getChild(0)->scaleX);
      }
    }
    ASSERT_EQ(labelScales.size(), 3u);
    EXPECT_EQ(labelScales[0], labelScales[1]);
    EXPECT_EQ(labelScales[1], labelScales[2]);
    BaseElement* plate = panel->getChild(5);
    ASSERT_NE(dynamic_cast<Image*>(plate), nullptr);
    // The plate and what is drawn on it, alone, where the panel puts them.
    const auto drawn = [&](std::initializer_list<BaseElement*> elements) {
      layOutOnCanvas([&] { panel->draw(); });
      const letters_on_paper::PixelBox box = letters_on_paper::pixelBox(*plate);
      return drawnInArea(
          [&] {
            for (BaseElement* e : elements) {
              if (e->visible) e->draw();
            }
          },
          ScreenArea{box.left, box.top, box.right - box.left, box.bottom - box.top});
    };
    // The plate and its labels, drawn alone where the panel puts them.
    const auto labelsOnTheCard = [&](const std::string& step) {
      panel->resetTextAlpha();
      layOutOnCanvas([&] { panel->draw(); });
      std::vector<BaseElement*> labels;
      for (const char* name : {"dataTitle", "dataValue"}) {
        Text* label = panel->text(name);
        if (label->visible && !label->getString().value_or("").empty()) labels.push_back(label);
      }
      EXPECT_FALSE(labels.empty()) << step;
      const auto draw = [&] {
        plate->draw();
        for (BaseElement* label : labels) {
          if (label->visible) label->draw();
        }
      };
      for (const std::string& failure : letters_on_paper::failures(
               letters_on_paper::lettersOnPaper(draw, labels), language + (" " + step))) {
        ADD_FAILURE() << failure;
      }
    };
    const auto countTo = [&](int step) {
      for (int i = 0; i < 100 && panel->raState != step; ++i) panel->count(0.25f);
      ASSERT_EQ(panel->raState, step);
    };
    panel->start(false);
    countTo(LevelResultPanel::STEP_STAR_BONUS);
    labelsOnTheCard("star bonus");
    countTo(LevelResultPanel::STEP_TIME);
    labelsOnTheCard("time");
    countTo(LevelResultPanel::STEP_FINISHED);
    labelsOnTheCard("closing line");
    panel->stamp->update(1.0f);  // pressed home
    BaseElement* score = panel->text("scoreValue");
    const RgbaImage card = drawn({plate});
    const RgbaImage digits = drawn({plate, score});
    const RgbaImage stamped = drawn({plate, score, panel->stamp.get()});
    int covered = 0;
    int stamp = 0;
    for (int y = 0; y < card.height; ++y) {
      for (int x = 0; x < card.width; ++x) {
        using letters_on_paper::differs;
        if (differs(digits.at(x, y), stamped.at(x, y))) ++stamp;
        if (differs(card.at(x, y), digits.at(x, y)) && differs(digits.at(x, y), stamped.at(x, y)))
          ++covered;
      }
    }
    EXPECT_GT(stamp, 100) << "the stamp is drawn";
    EXPECT_EQ(covered, 0) << "score pixels under the stamp";
    panel->start(true);
    countTo(LevelResultPanel::STEP_FINISHED);
    labelsOnTheCard("booster line");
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

INSTANTIATE_TEST_SUITE_P(Devices, LevelTextsFitTest,
                         ::testing::Values("phone", "retina", "tall", "tablet", "retina-tablet"));

}  // namespace
