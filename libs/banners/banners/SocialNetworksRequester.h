#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/AccountStore.h"

struct HTTPRequest;

// Told how a follow went; both optional.
class SocialNetworksRequsterDelegate {
public:
  virtual ~SocialNetworksRequsterDelegate() = default;
  virtual void socialNetworkFollowRequestDidFinishWithSuccessInNetwork(bool /*success*/,
                                                                       int /*network*/) {}
  virtual void socialNetworkAccountAccessWasNotGrantedInNetwork(int /*network*/) {}
};

// Follows the game's account on the microblogging network with one press,
// through the device's own account for that network: it asks the account
// store for access, sends the follow request with the last account, thanks
// the player on success and tells its delegate how it went, so that the
// menu can open the account's page instead.
//
// The request is a form POST of "screen_name" (the configuration entry
// "microblog_screen_name") and "follow=true" to "/1.1/friendships/create.json"
// on the network's API (entry "microblog_api_url"), authorised with the
// account's token, and only ever over https. A reply of 200 or 403 (already
// followed) is a success; any other status, a failed transfer or no account
// at all is a failure. Every delegate call and the thanks alert happen on
// the main thread.
class SocialNetworksRequester {
public:
  // Network numbers told to the delegate.
  static constexpr int NETWORK_SOCIAL = 0;
  static constexpr int NETWORK_MICROBLOG = 1;

  // Sends the request and calls back with the HTTP status (0: no answer) on
  // the main thread.
  using Transport =
      std::function<void(HTTPRequest&& request, std::function<void(long status)> done)>;

  SocialNetworksRequester();

  static SocialNetworksRequester& sharedInstance();

  // Not retained: the menu sets itself before a follow and clears it when it
  // deactivates.
  void setDelegate(SocialNetworksRequsterDelegate* delegate) { delegate_ = delegate; }
  SocialNetworksRequsterDelegate* delegate() const { return delegate_; }

  void followOnTwitter();
  void sendTwitterFollowRequestWithAccount(const AccountStore::Account& account);
  void followRequestFinishedWithSuccessInNetwork(bool success, int network);
  void accessNotGrantedInNetwork(int network);
  void showPopupWithTitleAndMessage(const std::string& title, const std::string& message);

  // Made on first use.
  AccountStore& accountStore();
  // The default sends through the program's HTTP worker; tests answer
  // themselves.
  void setTransport(Transport transport);

private:
  static void sendOverNetwork(HTTPRequest&& request, std::function<void(long status)> done);

  std::unique_ptr<AccountStore> accountStore_;
  SocialNetworksRequsterDelegate* delegate_ = nullptr;  // not owned
  Transport transport_;
};
