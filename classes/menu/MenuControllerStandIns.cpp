#include <string>

#include "classes/menu/MenuController.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/widgets/DeviceValues.h"
#include "classes/widgets/GameStrings.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/visual/MenuView.h"
#include "tillerkit/visual/ScrollableContainer.h"
#include "tillerkit/visual/VBox.h"

// The season select, the box lists and the level select as
// they stand until their screens are built: the menu background with plain
// buttons carrying the ids the real screens will use, so that the menu can
// be walked through from the main menu to a level and back.

namespace {

constexpr float kTallShift = 88;
constexpr int kSeasonsCount = KVBPreferences::SEASONS_COUNT;
// Texts.
constexpr int kLevel = 19;
constexpr int kFirstBoxName = 71;
constexpr int kSeason = 152;

Ref<VBox> buttonColumn() {
  Ref<VBox> column = create<VBox>(byRetina(10, 20), HCENTER, SCREEN_WIDTH);
  column->setAnchors(CENTER);
  return column;
}

// A full-screen menu view holding the background, and the background.
std::pair<Ref<MenuView>, BaseElement*> viewWithBackground(Ref<BaseElement> background) {
  Ref<MenuView> view = create<MenuView>();
  view->addChild(background.get());
  return {view, background.get()};
}

void addBackButton(BaseElement& background, ButtonDelegate* delegate, int buttonID) {
  Ref<GenericButton> back = MenuButtons::createBackButtonWithDelegateID(delegate, buttonID);
  if (IS_TALL_SCREEN) back->y += kTallShift;
  background.addChild(back.get());
}

}  // namespace

void MenuController::createSeasonSelect() {
  auto [view, background] = viewWithBackground(createBackgroundWithLogo(false));
  Ref<VBox> column = buttonColumn();
  for (int s = 0; s < kSeasonsCount; ++s) {
    const std::string title = formatGameString(gameStringID(kSeason), {std::to_string(s + 1)});
    column->addChild(createButtonWithTextIDDelegate(title, MENU_BUTTON_SEASON + s, this).get());
  }
  background->addChild(column.get());
  addBackButton(*background, this, MENU_BUTTON_BACK_TO_MAIN);
  addViewWithID(view.get(), MENU_VIEW_SEASON_SELECT);
}

// Each season's boxes in a list with a scroll point per box, named as the
// box lists name it ("packContainer").
void MenuController::createSeasonsPackSelect() {
  for (int s = 0; s < kSeasonsCount; ++s) {
    auto [view, background] = viewWithBackground(createBackgroundWithLogo(false));
    Ref<VBox> column = create<VBox>(byRetina(10, 20), HCENTER, SCREEN_WIDTH);
    const int first = KVBPreferences::getSeasonFirstPack(s);
    const int last = s + 1 < kSeasonsCount ? KVBPreferences::getSeasonFirstPack(s + 1)
                                           : KVBPreferences::PACKS_COUNT;
    for (int box = first; box < last; ++box) {
      column->addChild(
          createButtonWithTextIDDelegateScaleText(gameString(gameStringID(kFirstBoxName + box)),
                                                  MENU_BUTTON_BOX + box, this, true)
              .get());
    }
    const float height = SCREEN_HEIGHT * 0.6f;
    Ref<ScrollableContainer> list = create<ScrollableContainer>(SCREEN_WIDTH, height, column.get());
    list->setName("packContainer");
    list->setAnchors(CENTER);
    list->turnScrollPointsOnWithCapacity(last - first);
    for (int i = 0; i < column->childsCount(); ++i) {
      if (BaseElement* button = column->getChild(i)) list->addScrollPointAtXY(0, button->y);
    }
    background->addChild(list.get());
    addBackButton(*background, this, MENU_BUTTON_BACK_TO_SEASONS);
    addViewWithID(view.get(), MENU_VIEW_PACK_SELECT + s);
  }
}

void MenuController::recreateSeasonsPackSelect() {
  for (int s = 0; s < kSeasonsCount; ++s) {
    if (getView(MENU_VIEW_PACK_SELECT + s) != nullptr) deleteView(MENU_VIEW_PACK_SELECT + s);
  }
  packContainer = nullptr;
  bulletContainer = nullptr;
  liftScrollbar = nullptr;
  promob = nullptr;
  moreGames = nullptr;
  createSeasonsPackSelect();
}

// The first level of the box, and the way back to its season's boxes.
void MenuController::createLevelSelect() {
  auto [view, background] = viewWithBackground(createBackgroundWithLogo(false));
  Ref<VBox> column = buttonColumn();
  const std::string title =
      gameString(gameStringID(kLevel)) + " " + std::to_string(pack + 1) + "-1";
  column->addChild(createButtonWithTextIDDelegate(title, MENU_BUTTON_LEVEL, this).get());
  background->addChild(column.get());
  const int boxSeason =
      pack >= 0 && pack < KVBPreferences::PACKS_COUNT ? KVBPreferences::getSeasonForPack(pack) : 0;
  addBackButton(*background, this, MENU_BUTTON_BACK_TO_BOXES + boxSeason);
  addViewWithID(view.get(), MENU_VIEW_LEVEL_SELECT);
}
