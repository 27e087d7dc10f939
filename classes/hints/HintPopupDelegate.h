#pragma once

// What the hint popup asks of the level controller that opened it.
class HintPopupDelegate {
public:
  virtual ~HintPopupDelegate() = default;

  // Plays a hint, as the HUD's hint button does.
  virtual void useHints() = 0;
  // The popup is closing: the level runs again.
  virtual void superpowersPopupClosed() = 0;
};
