#pragma once

#include <functional>
#include <string>
#include <vector>

// Platform alerts. The game shows them as its own popups; until the root
// controller installs a presenter that does so, an alert only leaves a debug
// log line and the caller goes on at once, as with a dismissed alert whose
// buttons were never pressed.
//
// Messages may end up in the log: callers never put secrets, credentials or
// URL queries in them.
struct AlertRequest {
  std::string title;
  std::string message;
  // Button titles, the cancel button first; empty for a plain notice.
  std::vector<std::string> buttons;
  int type = 0;
  // Asked through showBlockingAlert: the presenter may hold the caller's
  // screen until it is dismissed.
  bool blocking = false;
  // Called once with the index of the pressed button when the alert goes
  // away; may be empty.
  std::function<void(int buttonIndex)> onDismiss;
};

using AlertPresenter = std::function<void(const AlertRequest& request)>;

// Installs the presenter of every later alert; an empty one restores the
// default (a debug log line). Main thread only.
void setAlertPresenter(AlertPresenter presenter);

void presentAlert(const AlertRequest& request);
void showAlert(const std::string& title, const std::string& message, int type);
void showBlockingAlert(const std::string& title, const std::string& message, int type);

// The keyboard a text alert's field asks for.
enum class AlertKeyboard { Default, EmailAddress, PhonePad };

// An alert with one line of text to type: a message, a field with its
// placeholder and keyboard, and two buttons (the first submits). Until a
// presenter is installed, it leaves a debug log line and is never answered.
struct TextAlertRequest {
  std::string title;
  std::string message;
  std::vector<std::string> buttons;
  std::string placeholder;
  AlertKeyboard keyboard = AlertKeyboard::Default;
  // Called once with the pressed button's index and the typed text.
  std::function<void(int buttonIndex, const std::string& text)> onAnswer;
};

using TextAlertPresenter = std::function<void(const TextAlertRequest& request)>;

// Installs the presenter of every later text alert; an empty one restores the
// default. Main thread only.
void setTextAlertPresenter(TextAlertPresenter presenter);
void presentTextAlert(const TextAlertRequest& request);
