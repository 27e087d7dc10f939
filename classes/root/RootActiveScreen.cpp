/*
 * Answers questions about the visible screen from the shared root controller, looking it up afresh
 * on each call and keeping no state. A missing root, menu or view gives false or null.
 */
#include "classes/root/RootActiveScreen.h"

#include "classes/menu/MenuController.h"
#include "classes/root/KVBRootController.h"
#include "tillerkit/visual/View.h"

namespace {

MenuController* activeMenu() {
  KVBRootController* root = KVBRootController::sharedRootController();
  if (root == nullptr || root->activeChildID() != ROOT_CHILD_MENU) return nullptr;
  MenuController* menu = root->menuController();
  // Being the root's active child is not enough: the menu's own state must be active too.
  return menu != nullptr && menu->controllerState() == CONTROLLER_ACTIVE ? menu : nullptr;
}

}  // namespace

bool RootActiveScreen::isMenuActive() { return activeMenu() != nullptr; }

bool RootActiveScreen::menuShowsPopup() {
  MenuController* menu = activeMenu();
  if (menu == nullptr) return false;
  return menu->interstitial || menu->popup || activeViewChildNamed("popup");
}

void RootActiveScreen::markCloudDependencyViewsForRebuild() {
  if (KVBRootController* root = KVBRootController::sharedRootController()) {
    // Uses the root's menu directly, not activeMenu(), so a menu that exists but is not active is
    // marked too.
    if (MenuController* menu = root->menuController())
      menu->needRecreateCloudDependencyViews = true;
  }
}

BaseElement* RootActiveScreen::activeView() {
  KVBRootController* root = KVBRootController::sharedRootController();
  ViewController* controller = root != nullptr ? root->getCurrentController() : nullptr;
  // A negative ID means that no view is shown.
  if (controller == nullptr || controller->activeViewID() < 0) return nullptr;
  return controller->getView(controller->activeViewID());
}
