#include <string>

#include "classes/menu/MenuController.h"
#include "classes/widgets/DeviceValues.h"
#include "classes/widgets/GameStrings.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/visual/MenuView.h"
#include "tillerkit/visual/VBox.h"

// The drawings as they stand until their screen is built: the menu
// background with plain buttons carrying the ids the real screen will use.

namespace {

constexpr float kTallShift = 88;
// Texts.
constexpr int kDrawings = 48;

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

void MenuController::createDrawings() {
  auto [view, background] = viewWithBackground(createBackgroundWithLogo(false));
  Ref<VBox> column = buttonColumn();
  column->addChild(
      createButtonWithTextIDDelegate(gameString(gameStringID(kDrawings)), MENU_BUTTON_NONE, this)
          .get());
  background->addChild(column.get());
  addBackButton(*background, this, MENU_BUTTON_BACK_TO_MAIN);
  addViewWithID(view.get(), MENU_VIEW_DRAWINGS);
}
