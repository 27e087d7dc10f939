// Every text of the menu screens fits the room its screen gives it
// (TextsFit.h), in every language the game ships, on every device; texts set
// on the art stay on the part of the picture drawn for them. The player is an
// adult, so that the main menu's "follow us" strip is shown and checked too.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "classes/app/LaunchedGame.h"
#include "classes/app/LettersOnPaper.h"
#include "classes/menu/MenuController.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/widgets/DeviceValues.h"
#include "classes/widgets/ElementTree.h"
#include "classes/widgets/GameStrings.h"
#include "classes/widgets/TextsFit.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/UnicodeText.h"
#include "tillerkit/visual/HBox.h"
#include "tillerkit/visual/ScrollableContainer.h"
#include "tillerkit/visual/View.h"
#include "tillerkit/visual/font/Text.h"

namespace {

const int kViews[] = {MENU_VIEW_MAIN,
                      MENU_VIEW_OPTIONS,
                      MENU_VIEW_ABOUT,
                      MENU_VIEW_CREDITS,
                      MENU_VIEW_RESET,
                      MENU_VIEW_CLOUD,
                      MENU_VIEW_PROGRESS,
                      MENU_VIEW_SEASON_SELECT,
                      MENU_VIEW_PACK_SELECT,
                      MENU_VIEW_PACK_SELECT + 1,
                      MENU_VIEW_PACK_SELECT + 2,
                      MENU_VIEW_DRAWINGS};

// Places in the art that carry a text, as shares of the picture: a box
// cover's title band (columns 71 to 269 of its 320-wide cell), the padlock's plate for the
// stars still needed (48 of 98 columns), a season sign's band under its
// picture (rows 84 to 112 of 120).
constexpr float kBandLeft = 71.0f / 320;
constexpr float kBandRight = 269.0f / 320;
constexpr float kPlateShare = 48.0f / 98;
constexpr float kSignBandShare = (112.0f - 84) / 120;

// The left and right edges of an element centred on its parent (scaled about
// its middle), in the parent's frame: tiles off the screen are not laid out.
std::pair<float, float> centredSpan(const BaseElement& e, const BaseElement& parent) {
  const float middle = parent.width / 2 + e.x;
  return {middle - e.width * e.scaleX / 2, middle + e.width * e.scaleX / 2};
}

// Texts on pictures stay on the part of the picture drawn for them.
void checkArtPlaces(int viewID, BaseElement* view, std::vector<std::string>& found) {
  findElement(view, [&](BaseElement* e) {
    BaseElement* picture = e->parent;
    if (picture == nullptr) return false;
    std::ostringstream line;
    if (e->name == "labelText") {
      const auto [left, right] = centredSpan(*e, *picture);
      const float bandLeft = picture->width * kBandLeft;
      const float bandRight = picture->width * kBandRight;
      if (left < bandLeft - 1 || right > bandRight + 1) {
        line << "view " << viewID << ": box title " << left << ".." << right << " outside its band "
             << bandLeft << ".." << bandRight;
      }
    } else if (dynamic_cast<HBox*>(e) != nullptr && picture->parent != nullptr &&
               picture->parent->name == "box" &&
               e->width * e->scaleX > picture->width * kPlateShare + 1) {
      line << "view " << viewID << ": padlock tag " << e->width * e->scaleX
           << " wider than its plate " << picture->width * kPlateShare;
    } else if (auto* text = dynamic_cast<Text*>(e);
               text != nullptr && picture->parent != nullptr &&
               picture->parent->parent != nullptr &&
               picture->parent->parent->name.rfind("seasonButton", 0) == 0) {
      const float room = picture->height * kSignBandShare;
      if (text->height * text->scaleY > room + 1) {
        line << "view " << viewID << ": season title " << text->height * text->scaleY
             << " higher than its band " << room;
      }
    }
    if (!line.str().empty()) found.push_back(line.str());
    return false;
  });
}

class MenuTextsFitTest : public GameTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MenuTextsFitTest, EveryMenuTextFitsItsRoomInEveryLanguage) {
  ASSERT_TRUE(launch({}, GetParam()).ready()) << game->error();
  ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_MENU));
  // The views change without their fade: its captures of the screen, drawn
  // at the device's size, were most of the test's time, and place nothing.
  game->root().setViewTransition(TRANSITION_NONE);
  KVBPreferences::setAgeRestrictionsProcessed();
  KVBPreferences::turnAgeRestrictionsOff();
  MenuController* menu = game->menu();
  for (const char* language : texts_fit::kLanguages) {
    SCOPED_TRACE(language);
    texts_fit::useLanguage(language);
    menu->changeLang();
    // The strip is left out only where those networks are not used.
    BaseElement* strip = menu->getView(MENU_VIEW_MAIN)->getChildWithName("followUs");
    EXPECT_EQ(strip != nullptr && texts_fit::shown(*strip), std::string(language) != "zh");
    for (int viewID : kViews) {
      // The album and the selects are built when they open.
      if (viewID == MENU_VIEW_DRAWINGS || MenuController::isSelectView(viewID)) {
        menu->showView(viewID);
      }
      BaseElement* view = menu->getView(viewID);
      ASSERT_NE(view, nullptr) << viewID;
      layOut(*view);
      std::vector<std::string> found;
      checkArtPlaces(viewID, view, found);
      for (const std::string& overflow : found) ADD_FAILURE() << overflow;
      const std::string where = "view " + std::to_string(viewID);
      for (const std::string& overflow : texts_fit::overflows(*view, where)) {
        ADD_FAILURE() << overflow;
      }
    }
  }
}

// A locked box's padlock carries the stars still needed on its white label,
// as the player sees it: every pixel of the number and its star lies on the
// label's paper (the tag fills most of the label: no margin is asked).
TEST_P(MenuTextsFitTest, APadlocksTagLiesOnItsLabel) {
  ASSERT_TRUE(launch({}, GetParam()).ready()) << game->error();
  ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_MENU));
  game->root().setViewTransition(TRANSITION_NONE);  // no captures of the screen to fade
  MenuController* menu = game->menu();
  menu->showView(MENU_VIEW_PACK_SELECT);
  View* view = menu->getView(MENU_VIEW_PACK_SELECT);
  auto* list = dynamic_cast<ScrollableContainer*>(
      findElement(view, [](BaseElement* e) { return dynamic_cast<ScrollableContainer*>(e); }));
  ASSERT_NE(list, nullptr);
  list->placeToScrollPoint(1);  // the second box, locked for a new player
  game->framesDrawingTheLast(30);
  BaseElement* tag = findElement(view, [](BaseElement* e) {
    return dynamic_cast<HBox*>(e) != nullptr && e->parent != nullptr &&
           e->parent->parent != nullptr && e->parent->parent->name == "box" &&
           texts_fit::boxOf(*e).left > 0 && texts_fit::boxOf(*e).right < SCREEN_WIDTH;
  });
  ASSERT_NE(tag, nullptr) << "the padlock's tag on the screen";
  const auto draw = [&] { view->draw(); };
  const std::vector<letters_on_paper::Found> found =
      letters_on_paper::lettersOnPaper(draw, {tag}, 0);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_GT(found[0].letters, 50 * deviceScale() * deviceScale()) << "the tag is drawn";
  EXPECT_EQ(found[0].tooClose, 0) << "tag pixels off the label";
}

// The tablets draw the retina phone's season signs (a retina tablet
// magnified): each sign's title has the same size and place on its sign
// there as on the retina phone.
TEST_F(GameTest, ASeasonTitleIsTheRetinaPhonesOnItsSignOnBothTablets) {
  struct Place {
    float height;  // the title's drawn height, in sign heights
    float foot;    // its foot above the sign's foot, in sign heights
  };
  const auto titles = [&](const char* device) {
    EXPECT_TRUE(launch({}, device).ready()) << game->error();
    EXPECT_TRUE(game->framesUntilActive(ROOT_CHILD_MENU));
    game->root().setViewTransition(TRANSITION_NONE);  // no captures of the screen to fade
    game->menu()->showView(MENU_VIEW_SEASON_SELECT);
    BaseElement* view = game->menu()->getView(MENU_VIEW_SEASON_SELECT);
    layOut(*view);
    std::vector<Place> places;
    findElement(view, [&](BaseElement* e) {
      auto* text = dynamic_cast<Text*>(e);
      BaseElement* sign = e->parent;
      if (text == nullptr || sign == nullptr || sign->parent == nullptr ||
          sign->parent->parent == nullptr ||
          sign->parent->parent->name.rfind("seasonButton", 0) != 0) {
        return false;
      }
      const float height = text->height * text->scaleY;
      const float foot = -text->y - (1 - text->scaleY) * text->height / 2;
      places.push_back({height / sign->height, foot / sign->height});
      return false;
    });
    return places;
  };
  const std::vector<Place> retina = titles("retina");
  ASSERT_EQ(retina.size(), 2u * KVBPreferences::SEASONS_COUNT) << "two faces a sign";
  for (const char* tablet : {"tablet", "retina-tablet"}) {
    SCOPED_TRACE(tablet);
    const std::vector<Place> places = titles(tablet);
    ASSERT_EQ(places.size(), retina.size());
    for (size_t i = 0; i < places.size(); ++i) {
      EXPECT_NEAR(places[i].height, retina[i].height, 0.01f) << i;
      EXPECT_NEAR(places[i].foot, retina[i].foot, 0.01f) << i;
    }
  }
}

bool isHiragana(char32_t c) { return c >= 0x3041 && c <= 0x309F; }

// The lines of a text break between words: written with spaces, they give
// the text back joined by spaces; in Japanese none breaks inside a run of
// hiragana (a word and its ending); and none holds fewer than three
// characters.
void expectWholeWords(const Text& text) {
  const std::vector<std::string> lines = text.getLines();
  std::string joined;
  std::u32string before;
  for (const std::string& line : lines) {
    const std::u32string letters = toCodePoints(line);
    EXPECT_GE(std::count_if(letters.begin(), letters.end(), [](char32_t c) { return c != U' '; }),
              3)
        << line;
    if (!before.empty() && !letters.empty()) {
      EXPECT_FALSE(isHiragana(before.back()) && isHiragana(letters.front()))
          << toUtf8(before) << " / " << line;
    }
    joined += (joined.empty() ? "" : " ") + line;
    before = letters;
  }
  const std::string& string = text.getString().value_or("");
  if (string.find(' ') != std::string::npos) {
    EXPECT_EQ(joined, string);
  }
}

// The About text stands in the middle of the game's frame with a margin of
// at least a tenth of the frame on either side, in every language and on
// every device: it does not run from edge to edge; its lines break between
// words. The three buttons under it share one label size.
TEST_F(GameTest, TheAboutScreenKeepsItsMarginsWholeWordsAndOneLabelSize) {
  for (const char* device : {"phone", "retina", "tablet", "retina-tablet"}) {
    SCOPED_TRACE(device);
    ASSERT_TRUE(launch({}, device).ready()) << game->error();
    ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_MENU));
    game->root().setViewTransition(TRANSITION_NONE);  // no captures of the screen to fade
    const float frameLeft = layoutFrameOffset().x;
    const float frameWidth = layoutFrameSize().x;
    for (const char* language : texts_fit::kLanguages) {
      SCOPED_TRACE(language);
      texts_fit::useLanguage(language);
      game->menu()->changeLang();
      BaseElement* view = game->menu()->getView(MENU_VIEW_ABOUT);
      layOut(*view);
      const std::string about = gameString(gameStringID(92));
      auto* text = dynamic_cast<Text*>(findElement(view, [&](BaseElement* e) {
        auto* t = dynamic_cast<Text*>(e);
        return t != nullptr && t->getString() == about;
      }));
      ASSERT_NE(text, nullptr);
      const float widest = text->getRealWidth() * text->scaleX;
      const float left = text->drawX + (text->width - widest) / 2 - frameLeft;
      EXPECT_GE(left, frameWidth / 10);
      EXPECT_LE(left + widest, frameWidth * 9 / 10);
      EXPECT_GE(text->getLines().size(), 2u) << "the text is wrapped";
      expectWholeWords(*text);
      std::vector<float> labelScales;
      for (int id : {MENU_BUTTON_PRIVACY_LINK, MENU_BUTTON_TERMS_LINK, MENU_BUTTON_CREDITS}) {
        GenericButton* button = findButton(view, id);
        ASSERT_NE(button, nullptr) << id;
        labelScales.push_back(button->getChild(0)->getChild(0)->scaleX);
      }
      EXPECT_EQ(labelScales[0], labelScales[1]);
      EXPECT_EQ(labelScales[1], labelScales[2]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, MenuTextsFitTest,
                         ::testing::Values("phone", "retina", "tall", "tablet", "retina-tablet"));

}  // namespace
