#pragma once

#include <functional>
#include <string>
#include <vector>

#include "classes/popups/Popup.h"
#include "tillerkit/core/Alerts.h"
#include "tillerkit/core/TextInputFocus.h"
#include "tillerkit/visual/ButtonDelegate.h"

class Text;

// A platform text alert shown as one of the game's popups: a message, a
// field that takes the keyboard's typing (its placeholder shown while it is
// empty) and two buttons side by side. Return presses the first button,
// escape the second. The field keeps to what its keyboard offers: digits and
// "+" for a telephone number, printable characters without spaces for an
// e-mail address. A press closes the popup and tells `onAnswer` the button
// and the text.
class TextPromptPopup : public Popup, public ButtonDelegate, public TextInputReceiver {
public:
  static constexpr size_t MAX_LENGTH = 100;

  explicit TextPromptPopup(const TextAlertRequest& request);
  ~TextPromptPopup() override;

  void onButtonPressed(int buttonIndex) override;
  void insertText(const std::string& utf8) override;
  void deleteBackward() override;
  void returnPressed() override { onButtonPressed(0); }
  void escapePressed() override { onButtonPressed(1); }

  const std::string& typed() const { return typed_; }

private:
  bool accepts(unsigned char c) const;
  void showField();

  std::function<void(int, const std::string&)> onAnswer_;
  AlertKeyboard keyboard_;
  std::string placeholder_;
  std::string typed_;
  Ref<Text> field_;
  float fieldWidth_ = 0;
  bool dismissed_ = false;
};
