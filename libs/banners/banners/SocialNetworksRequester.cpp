/*
 * Carries a follow from the button press to the delegate's answer. followOnTwitter gets access and
 * an account, sendTwitterFollowRequestWithAccount builds the request, and the transport returns a
 * status that is reduced to success or failure. Failures before sending, such as no account or an
 * unsuitable URL, end in the same followRequestFinishedWithSuccessInNetwork as a real reply, while
 * refused access has its own delegate call. Callbacks capture this object directly, so it must
 * outlive a follow in progress.
 */
#include "banners/SocialNetworksRequester.h"

#include "platform/Config.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "tillerkit/core/Alerts.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/core/SharedObjects.h"
#include "tillerkit/net/HTTPTransferWorker.h"
#include "tillerkit/net/URLUtils.h"

namespace {

constexpr const char* kFollowPath = "/1.1/friendships/create.json";
constexpr size_t kMaxReplyBytes = 64 * 1024;
constexpr double kTimeoutSeconds = 30;
constexpr long kOK = 200;
// The account is followed already.
constexpr long kForbidden = 403;

// The thanks texts of the game's string table.
constexpr StringID kThanksMessage = (53 << 16) | 156;
// Both ids have 53 above the lower 16 bits and differ only below: this one is 53 * 65536 + 167 =
// 3473575.
constexpr StringID kThanksTitle = (53 << 16) | 167;

std::string text(StringID id) {
  ResourceMgr* resources = SharedObjects::resourceMgr();
  // Without a resource manager or an entry for the id the text is "", so the alert still appears,
  // only with an empty text.
  std::optional<std::string> found = resources ? resources->getString(id) : std::nullopt;
  return found.value_or("");
}

}  // namespace

SocialNetworksRequester::SocialNetworksRequester() : transport_(&sendOverNetwork) {}

SocialNetworksRequester& SocialNetworksRequester::sharedInstance() {
  static SocialNetworksRequester shared;
  return shared;
}

AccountStore& SocialNetworksRequester::accountStore() {
  if (!accountStore_) accountStore_ = std::make_unique<AccountStore>();
  return *accountStore_;
}

void SocialNetworksRequester::setTransport(Transport transport) {
  // An empty function selects the default again, so transport_ can be called without a check;
  // calling an empty std::function throws.
  transport_ = transport ? std::move(transport) : Transport(&sendOverNetwork);
}

void SocialNetworksRequester::followOnTwitter() {
  accountStore().requestAccessToAccountsWithType(AccountStore::MICROBLOG, [this](bool granted) {
    if (!granted) {
      // Refusal is not reported as a failed follow: the delegate hears of it through a different
      // method.
      accessNotGrantedInNetwork(NETWORK_MICROBLOG);
      return;
    }
    // The accounts are read only once access is granted, not before the question.
    const std::vector<AccountStore::Account> accounts =
        accountStore().accountsWithAccountType(AccountStore::MICROBLOG);
    if (accounts.empty()) {
      // Nobody to follow with: the menu opens the account's page instead.
      followRequestFinishedWithSuccessInNetwork(false, NETWORK_MICROBLOG);
      return;
    }
    // The list is not empty here, which back() requires. The reference is needed only during the
    // call, as the token is copied into the request's header.
    sendTwitterFollowRequestWithAccount(accounts.back());
  });
}

void SocialNetworksRequester::sendTwitterFollowRequestWithAccount(
    const AccountStore::Account& account) {
  HTTPRequest request;
  request.url =
      Config::string("microblog_api_url", "https://api.microblog.example.org") + kFollowPath;
  request.post = true;
  request.body = buildQueryString(
      {{"screen_name", Config::string("microblog_screen_name", "gulpogame")}, {"follow", "true"}});
  request.headers = {"Content-Type: application/x-www-form-urlencoded",
                     "Authorization: Bearer " + account.token};
  request.timeoutSeconds = kTimeoutSeconds;
  request.maxReplyBytes = kMaxReplyBytes;
  // The token never crosses the network in clear.
  request.httpsOnly = true;
  const std::optional<URLParts> parts = parseURL(request.url);
  // This also catches a configured address that does not parse, and it stops the request before
  // the transport sees the token.
  if (!parts || parts->scheme != "https") {
    Log::warning("follow request not sent: the network's API is not an https URL");
    // Posted instead of called directly, so the delegate hears of this failure after the current
    // call has returned, much as it would hear of a network reply.
    MainThreadQueue::shared().post(
        [this] { followRequestFinishedWithSuccessInNetwork(false, NETWORK_MICROBLOG); });
    return;
  }
  transport_(std::move(request), [this](long status) {
    // 200 and 403 give true; 404, 500 or the 0 of a transfer without an answer give false.
    followRequestFinishedWithSuccessInNetwork(status == kOK || status == kForbidden,
                                              NETWORK_MICROBLOG);
  });
}

void SocialNetworksRequester::sendOverNetwork(HTTPRequest&& request,
                                              std::function<void(long status)> done) {
  MainThreadQueue& mainQueue = MainThreadQueue::shared();
  HTTPTransferWorker::shared().start(std::move(request),
                                     [&mainQueue, done = std::move(done)](HTTPResponse&& response) {
                                       // An incomplete transfer becomes 0 whatever status it
                                       // carries, so a reply that broke off after a 200 does not
                                       // count as a follow.
                                       const long status = response.completed ? response.status : 0;
                                       // Only the number and the callback go to the main queue;
                                       // the response itself stays with the worker's callback.
                                       mainQueue.post([done, status] { done(status); });
                                     });
}

void SocialNetworksRequester::followRequestFinishedWithSuccessInNetwork(bool success, int network) {
  // The delegate is looked up when the answer arrives, not when the follow starts. If it was
  // cleared in between, nobody is told, but a success still shows the thanks.
  if (delegate_ != nullptr) {
    delegate_->socialNetworkFollowRequestDidFinishWithSuccessInNetwork(success, network);
  }
  if (network == NETWORK_MICROBLOG && success) {
    showPopupWithTitleAndMessage(text(kThanksTitle), text(kThanksMessage));
  }
}

void SocialNetworksRequester::accessNotGrantedInNetwork(int network) {
  if (delegate_ != nullptr) delegate_->socialNetworkAccountAccessWasNotGrantedInNetwork(network);
}

void SocialNetworksRequester::showPopupWithTitleAndMessage(const std::string& title,
                                                           const std::string& message) {
  presentAlert(AlertRequest{title, message, {"OK"}, 0, false, nullptr});
}
