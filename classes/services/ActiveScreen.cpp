/*
 * Holds the installed screen and the fallback answers used without one. The popup helpers all go
 * through the virtual activeView(), so they work on the installed screen's view or on the bare
 * holder alike.
 */
#include "classes/services/ActiveScreen.h"

#include "classes/popups/Popup.h"
#include "tillerkit/base/DeviceFlags.h"

namespace {

ActiveScreen*& installed() {
  static ActiveScreen* screen = nullptr;
  return screen;
}

}  // namespace

bool ActiveScreen::isMenuActive() { return false; }

bool ActiveScreen::menuShowsPopup() { return false; }

void ActiveScreen::markCloudDependencyViewsForRebuild() {}

BaseElement* ActiveScreen::activeView() {
  // Made on first use and then kept, so a popup added earlier can still be found by name.
  if (!holder_) {
    holder_ = create<BaseElement>();
    holder_->setSize({SCREEN_WIDTH, SCREEN_HEIGHT});
  }
  return holder_.get();
}

bool ActiveScreen::addPopupToActiveView(BaseElement* popup) {
  BaseElement* view = activeView();
  if (view == nullptr || popup == nullptr) return false;
  view->addChildTopmost(popup);
  return true;
}

BaseElement* ActiveScreen::activeViewChildNamed(const std::string& name) {
  BaseElement* view = activeView();
  return view != nullptr ? view->getChildWithName(name) : nullptr;
}

void ActiveScreen::closeActiveViewChildNamed(const std::string& name) {
  BaseElement* child = activeViewChildNamed(name);
  // A Popup closes through its own method; another element only plays its hide timeline if it has
  // one, and is otherwise left alone.
  if (auto* popup = dynamic_cast<Popup*>(child)) {
    popup->hidePopup();
  } else if (child != nullptr && child->hasTimeline(Popup::HIDE_TIMELINE)) {
    child->playTimeline(Popup::HIDE_TIMELINE);
  }
}

ActiveScreen& ActiveScreen::current() {
  static ActiveScreen bare;
  // Chosen anew on each call, so an install takes effect at the next current().
  return installed() ? *installed() : bare;
}

void ActiveScreen::install(ActiveScreen* screen) { installed() = screen; }
