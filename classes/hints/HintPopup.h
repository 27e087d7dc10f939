#pragma once

#include "classes/hints/HintOffer.h"
#include "classes/popups/Popup.h"
#include "tillerkit/visual/ButtonDelegate.h"

class HintPopupDelegate;

// The popup that suggests a hint to a player who keeps restarting a level:
// a panel with a gift, a text, a close button (0) and a button that plays a
// hint (1). Either button closes it and gives the level back to the level
// controller; only the second plays the hint. Its showing and the buttons
// are logged with the current level.
//
// The level controller asks notifyRestartedPackLevel after each restart,
// makes the popup when the answer is HINT_POPUP_PROMOTION, adds it to the
// active view and shows it.
class HintPopup : public Popup, public ButtonDelegate {
public:
  static constexpr int CLOSE_BUTTON = 0;
  static constexpr int HINT_BUTTON = 1;

  // The shared restart counts' answer (HintOffer::shared()).
  static HintPopupType notifyRestartedPackLevel(int box, int level);

  // A popup of that type (HINT_POPUP_PROMOTION; any other type is reported
  // and gets no texts). The controller is not retained.
  HintPopup(int type, HintPopupDelegate* controller);

  void onButtonPressed(int buttonID) override;

  HintPopupDelegate* gameController = nullptr;
  int type = HINT_POPUP_PROMOTION;

private:
  // The panel; `gift` is set to the gift picture on it.
  Ref<BaseElement> makePanel(Ref<BaseElement>& gift);
};
