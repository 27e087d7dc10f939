/*
 * Sends the install-tracking request and records its success. trackInstall builds the URL and
 * starts a transfer on the shared worker; the answer is posted to the main thread, where it clears
 * transfer_ and reaches connectionDidReceiveResponse. A non-zero transfer_ means a request is
 * running and blocks a second one.
 */
#include "classes/root/InstallTracker.h"

#include "classes/progress/KVBPreferences.h"
#include "platform/Config.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "tillerkit/helpers/Device.h"
#include "tillerkit/net/HTTPTransferWorker.h"
#include "tillerkit/net/URLUtils.h"

namespace {

constexpr long long kDefaultTimeoutSeconds = 30;
constexpr size_t kMaxReplyBytes = 64 * 1024;

// The query joins the endpoint after "?" (or "&" when it has a query).
std::string withQuery(const std::string& endpoint, const std::string& query) {
  // The endpoint must not be empty, since back() needs a character; requestURL returns before this
  // call when it is. An endpoint ending in "?a=1" is joined with "&", and one without a query with
  // "?".
  if (endpoint.back() == '?' || endpoint.back() == '&') return endpoint + query;
  return endpoint + (endpoint.find('?') == std::string::npos ? "?" : "&") + query;
}

}  // namespace

InstallTracker::InstallTracker() = default;

InstallTracker::~InstallTracker() {
  if (transfer_ != 0) HTTPTransferWorker::shared().cancel(transfer_);
}

std::string InstallTracker::requestURL() {
  const std::string endpoint = Config::string("install_tracking_url", "");
  if (endpoint.empty()) return "";
  if (!isWebURL(endpoint)) {
    Log::warning("install tracking: the configured endpoint is not an http or https URL");
    return "";
  }
  const int storeID = static_cast<int>(Config::integer("app_store_id", 0));
  return withQuery(endpoint, Device::getTrackingParamsAppName(storeID, kAppName));
}

bool InstallTracker::trackInstall() {
  if (KVBPreferences::isOurTrackingPassed() || transfer_ != 0) return false;
  HTTPRequest request;
  request.url = requestURL();
  // Returning here leaves transfer_ at 0, so a later call can try again.
  if (request.url.empty()) {
    Log::debug("install tracking: no endpoint configured; nothing sent");
    return false;
  }
  request.timeoutSeconds =
      static_cast<double>(Config::integer("install_tracking_timeout", kDefaultTimeoutSeconds));
  request.maxReplyBytes = kMaxReplyBytes;
  std::weak_ptr<int> alive = alive_;
  transfer_ = HTTPTransferWorker::shared().start(
      std::move(request), [this, alive](HTTPResponse&& response) {
        // The worker's callback only posts, so the tracker's members are touched in the posted
        // task alone, after the weak copy shows that the tracker still exists.
        MainThreadQueue::shared().post(
            [this, alive, completed = response.completed, status = response.status] {
              if (alive.expired()) return;
              transfer_ = 0;
              connectionDidReceiveResponse(completed, status);
            });
      });
  return true;
}

void InstallTracker::connectionDidReceiveResponse(bool completed, long status) {
  // Other success codes such as 204 count as failures too, as does a 200 whose reply was cut
  // short.
  if (!completed || status != 200) {
    Log::debug("install tracking: not accepted; it is tried again at the next start");
    return;
  }
  KVBPreferences::setOurTrackingPassed(true);
  Preferences::sharedSavePreferences();
}
