#pragma once

#include "tillerkit/base/WeakTarget.h"

// Told of the presses of buttons and touch areas. Controllers implement it
// and dispatch on the id; a widget calls it without asking, so every
// delegate implements it. Buttons hold their delegate weakly: a freed
// delegate is not called.
class ButtonDelegate : public WeakTarget {
public:
  virtual ~ButtonDelegate() = default;
  virtual void onButtonPressed(int buttonID) = 0;

  // Tells `delegate`, when there is one, of a press of `buttonID`. A delegate
  // that is an owned object is held for the call: it may close the screen
  // that owns it and the button.
  static void reportPress(ButtonDelegate* delegate, int buttonID);
};
