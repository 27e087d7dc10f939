#pragma once

#include <string>

#include "tillerkit/base/Object.h"
#include "tillerkit/visual/BaseElement.h"

// What game code below the root controller asks of the screen the player
// sees: whether it is the menu and busy with a popup, and the view popups go
// on. The root controller's side installs itself here. Until it does, no
// screen is the menu and popups go on a bare screen-size holder, so that a
// question can be shown and answered.
class ActiveScreen {
public:
  virtual ~ActiveScreen() = default;

  // Whether the active controller is the menu.
  virtual bool isMenuActive();
  // Whether the menu shows an interstitial, a popup of its own, or a child
  // named "popup" in its active view.
  virtual bool menuShowsPopup();
  // Makes the menu rebuild its views that depend on the cloud.
  virtual void markCloudDependencyViewsForRebuild();
  // The view shown by the active controller; null when none is shown.
  virtual BaseElement* activeView();

  // Adds the popup above every other child of the active view; false when
  // no view is shown.
  bool addPopupToActiveView(BaseElement* popup);
  // The first element of that name in the active view, or null.
  BaseElement* activeViewChildNamed(const std::string& name);
  // Closes the popup of that name in the active view (its hide timeline),
  // if there is one.
  void closeActiveViewChildNamed(const std::string& name);

  static ActiveScreen& current();
  // Not owned; null goes back to the bare holder.
  static void install(ActiveScreen* screen);

private:
  Ref<BaseElement> holder_;
};
