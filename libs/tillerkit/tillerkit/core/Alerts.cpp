#include "tillerkit/core/Alerts.h"

#include "platform/Log.h"

namespace {

AlertPresenter& installedPresenter() {
  static AlertPresenter presenter;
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
  presentAlert(AlertRequest{title, message, {}, type, false, {}});
}

void showBlockingAlert(const std::string& title, const std::string& message, int type) {
  presentAlert(AlertRequest{title, message, {}, type, true, {}});
}
