#pragma once

#include "classes/services/ActiveScreen.h"

// What the game's lower code asks of the active screen, answered from the
// root controller: its current controller's shown view, and its menu. The
// application installs it at launch.
class RootActiveScreen : public ActiveScreen {
public:
  // The menu is the root's active child and is active itself.
  bool isMenuActive() override;
  // The menu shows an interstitial or a popup, or the question is open.
  bool menuShowsPopup() override;
  void markCloudDependencyViewsForRebuild() override;
  // The view of the root's current controller; null before the first screen.
  BaseElement* activeView() override;
};
