#pragma once

#include "classes/popups/Popup.h"
#include "tillerkit/visual/ButtonDelegate.h"

class SuperpowersPopupDelegate;

// The one-time gift of three superpowers for players whose saved data comes
// from an older version of the game. OK (the only way out) gives the gift
// unless it was given already, tells the delegate only when it gave it, and
// closes.
class Free114SuperpowersPopup : public Popup, public ButtonDelegate {
public:
  static constexpr int BUTTON_OK = 0;

  // Not shown yet; the delegate is not retained.
  static Ref<Free114SuperpowersPopup> createWithDelegate(SuperpowersPopupDelegate* delegate);

  void onButtonPressed(int buttonID) override;

  SuperpowersPopupDelegate* delegate() const { return delegate_; }
  void setDelegate(SuperpowersPopupDelegate* delegate) { delegate_ = delegate; }

private:
  SuperpowersPopupDelegate* delegate_ = nullptr;
};
