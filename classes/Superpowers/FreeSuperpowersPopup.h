#pragma once

#include "classes/popups/Popup.h"
#include "tillerkit/visual/ButtonDelegate.h"

class SuperpowersPopupDelegate;

// The pending free gift of superpowers, with the title and message that came
// with it. OK (the only way out) adds the pending amount to the superpowers
// and to the total gifted, logs it, clears the pending gift with a fresh
// gift digest, tells the delegate that the superpowers changed and closes.
class FreeSuperpowersPopup : public Popup, public ButtonDelegate {
public:
  static constexpr int BUTTON_OK = 0;

  // Not shown yet; the delegate is not retained.
  static Ref<FreeSuperpowersPopup> createWithDelegate(SuperpowersPopupDelegate* delegate);

  void onButtonPressed(int buttonID) override;

  SuperpowersPopupDelegate* delegate() const { return delegate_; }
  void setDelegate(SuperpowersPopupDelegate* delegate) { delegate_ = delegate; }

private:
  void giveGift();

  SuperpowersPopupDelegate* delegate_ = nullptr;
};
