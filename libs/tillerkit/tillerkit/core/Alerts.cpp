/*
 * Keeps one process-wide presenter for plain alerts and one for text alerts, and hands each
 * request to the matching one, or to the debug log while that one is empty. showAlert and
 * showBlockingAlert build an AlertRequest and go through presentAlert, so installing a presenter
 * redirects them too.
 */
#include "tillerkit/core/Alerts.h"

#include "platform/Log.h"

namespace {

AlertPresenter& installedPresenter() {
  static AlertPresenter presenter;
  return presenter;
}

TextAlertPresenter& installedTextPresenter() {
  static TextAlertPresenter presenter;
  return presenter;
}

}  // namespace

void setAlertPresenter(AlertPresenter presenter) { installedPresenter() = std::move(presenter); }

void presentAlert(const AlertRequest& request) {
  // A copy: the presenter may replace itself while it runs.
  AlertPresenter presenter = installedPresenter();
  if (presenter) {
    presenter(request);
    return;
  }
  Log::debug("alert not shown (no presenter): \"" + request.title + "\" " + request.message);
}

void showAlert(const std::string& title, const std::string& message, int type) {
  // Fields are filled by position: no buttons, not blocking, and an empty onDismiss, so the caller
  // hears nothing back.
  presentAlert(AlertRequest{title, message, {}, type, false, {}});
}

void showBlockingAlert(const std::string& title, const std::string& message, int type) {
  presentAlert(AlertRequest{title, message, {}, type, true, {}});
}

void setTextAlertPresenter(TextAlertPresenter presenter) {
  installedTextPresenter() = std::move(presenter);
}

void presentTextAlert(const TextAlertRequest& request) {
  // Copied as in presentAlert, since replacing the presenter would otherwise destroy the function
  // being run.
  TextAlertPresenter presenter = installedTextPresenter();
  if (presenter) {
    presenter(request);
    return;
  }
  // The message only: what is typed may be personal.
  Log::debug("text alert not shown (no presenter): " + request.message);
}
