#pragma once

// Told of the presses of buttons and touch areas. Controllers implement it
// and dispatch on the id; a widget calls it without asking, so every
// delegate implements it.
class ButtonDelegate {
public:
  virtual ~ButtonDelegate() = default;
  virtual void onButtonPressed(int buttonID) = 0;
};
