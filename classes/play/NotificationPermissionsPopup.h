#pragma once

#include "classes/popups/BluePopup.h"
#include "tillerkit/visual/ButtonDelegate.h"

// The question whether the game may send notifications, asked over the level
// screen after a won level: the mascot above a message and the buttons
// "decline" (2) and "accept" (1). Accepting registers for notifications,
// marks the registration in the saved progress and logs it; either answer
// closes the popup, and its delegate hears of it when it has closed.
class NotificationPermissionsPopup : public BluePopup, public ButtonDelegate {
public:
  static constexpr int ACCEPT = 1;
  static constexpr int DECLINE = 2;

  NotificationPermissionsPopup();

  // The number of level indices (0-24) the question was asked on.
  static int timesAskedForNotificationPermission();

  void onButtonPressed(int buttonID) override;
};

// Whether the next-level button should ask the question first: in the first
// box while the game is not registered for notifications, with age
// restrictions off, on level index 9 or 19, and never twice on one level.
bool shouldAskForNotificationPermission();
