#include "classes/services/ActiveScreen.h"

namespace {

ActiveScreen*& installed() {
  static ActiveScreen* screen = nullptr;
  return screen;
}

}  // namespace

bool ActiveScreen::isMenuActive() { return false; }

bool ActiveScreen::menuShowsPopup() { return false; }

void ActiveScreen::markCloudDependencyViewsForRebuild() {}

void ActiveScreen::addPopupToActiveView(const Ref<QuestionPopup>& popup) { popup_ = popup; }

Ref<QuestionPopup> ActiveScreen::activeViewChildNamed(const std::string& name) {
  return popup_ && popup_->name() == name ? popup_ : nullptr;
}

void ActiveScreen::closeActiveViewChildNamed(const std::string& name) {
  Ref<QuestionPopup> child = activeViewChildNamed(name);
  if (!child) return;
  child->hidePopup();
  popup_.reset();
}

ActiveScreen& ActiveScreen::current() {
  static ActiveScreen bare;
  return installed() ? *installed() : bare;
}

void ActiveScreen::install(ActiveScreen* screen) { installed() = screen; }
