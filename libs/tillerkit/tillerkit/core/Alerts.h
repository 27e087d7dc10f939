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
