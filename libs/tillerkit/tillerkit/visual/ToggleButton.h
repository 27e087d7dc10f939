#pragma once

#include "tillerkit/base/WeakRef.h"
#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/ButtonDelegate.h"
#include "tillerkit/visual/GenericButton.h"

// Two buttons shown alternately (sound on / off): each press of the showing
// one switches to the other and then tells the delegate the toggle's
// buttonID; the delegate reads on() for the new state. Starts with pair 1
// showing (on() false).
class ToggleButton : public BaseElement, public ButtonDelegate {
public:
  ToggleButton(BaseElement* up1, BaseElement* down1, BaseElement* up2, BaseElement* down2,
               int buttonID);

  WeakRef<ButtonDelegate> delegate;  // not retained; null once freed
  int buttonID = 0;
  Ref<GenericButton> b1;  // child 0, button id 0
  Ref<GenericButton> b2;  // child 1, button id 1

  // From the two buttons (ids 0 and 1) this toggles first; any id is then
  // passed on as the toggle's buttonID.
  void onButtonPressed(int pressedID) override;
  // Each button is enabled when it was disabled and the other way round.
  void toggle();
  // True when the second pair shows.
  bool on() const;
  void setTouchIncreaseLeftRightTopBottom(float left, float right, float top, float bottom);
  void setDelegate(ButtonDelegate* newDelegate) { delegate = newDelegate; }
};
