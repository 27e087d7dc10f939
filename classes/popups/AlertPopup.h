#pragma once

#include <functional>
#include <string>
#include <vector>

#include "classes/popups/Popup.h"
#include "tillerkit/visual/ButtonDelegate.h"

// A platform alert shown as one of the game's popups: a title, a message and
// its buttons on the popup panel. Up to two buttons stand side by side, more
// stand one below the other; an alert without buttons gets "OK". A press
// closes the popup and tells `onDismiss` the index of the button.
class AlertPopup : public Popup, public ButtonDelegate {
public:
  // Empty titles and messages are left out.
  AlertPopup(const std::string& title, const std::string& message, std::vector<std::string> buttons,
             std::function<void(int buttonIndex)> onDismiss);

  void onButtonPressed(int buttonIndex) override;

private:
  std::function<void(int)> onDismiss_;
  bool dismissed_ = false;
};
