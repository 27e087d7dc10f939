#pragma once

#include "classes/services/ActiveScreen.h"

// What the cloud synchronisation asks of the active screen, answered from
// the root controller's menu. Popups are kept as the base keeps them: the
// menu has no popup element of its own yet. The application installs it at
// launch.
class RootActiveScreen : public ActiveScreen {
public:
  // The menu is the root's active child and is active itself.
  bool isMenuActive() override;
  // The menu shows an interstitial or a popup, or the question is open.
  bool menuShowsPopup() override;
  void markCloudDependencyViewsForRebuild() override;
};
