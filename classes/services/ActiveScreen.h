#pragma once

#include <string>

#include "classes/popups/QuestionPopup.h"
#include "tillerkit/base/Object.h"

// What the cloud synchronisation asks of the root controller's active screen.
// The root controller installs itself here. Until it does, no screen is the
// menu and the active view is a bare holder for one popup, so that a question
// can be shown and answered.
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

  // Adds the popup to the active view of the active controller.
  virtual void addPopupToActiveView(const Ref<QuestionPopup>& popup);
  // The child of that name in the active view, or null.
  virtual Ref<QuestionPopup> activeViewChildNamed(const std::string& name);
  // Closes the child of that name in the active view, if there is one.
  virtual void closeActiveViewChildNamed(const std::string& name);

  static ActiveScreen& current();
  // Not owned; null goes back to the bare holder.
  static void install(ActiveScreen* screen);

private:
  Ref<QuestionPopup> popup_;
};
