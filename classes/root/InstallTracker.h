#pragma once

#include <cstdint>
#include <memory>
#include <string>

// The one-time install-tracking request: one HTTP GET to the configured
// endpoint ("install_tracking_url") with the install's parameters as its
// query, every value percent-encoded, certificates checked. Only a reply
// that arrives whole with status 200 counts: it is remembered in the
// preferences and no request is sent again; anything else leaves tracking
// pending for the next start. With no endpoint configured nothing is sent.
// The answer arrives on the main thread.
class InstallTracker {
public:
  // The short application name sent with the request.
  static constexpr const char* kAppName = "kvb";

  InstallTracker();
  // A request still running is dropped; its answer is never handled.
  ~InstallTracker();
  InstallTracker(const InstallTracker&) = delete;
  InstallTracker& operator=(const InstallTracker&) = delete;

  // Sends the request unless tracking succeeded before, one is running or
  // no endpoint is configured; true when sent.
  bool trackInstall();
  bool isRequestRunning() const { return transfer_ != 0; }

  // How the request ended: `completed` when a whole reply arrived.
  void connectionDidReceiveResponse(bool completed, long status);

  // The endpoint followed by the query of this install; "" when no web
  // endpoint is configured.
  static std::string requestURL();

private:
  uint64_t transfer_ = 0;
  // Answers posted to the main thread hold a weak copy, so an answer that
  // arrives after the tracker is gone is dropped.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
