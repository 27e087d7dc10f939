/*
 * Follows a follow request from the account store through the transport to the delegate and the
 * alert, with no network. The fixture plays the surroundings: it is the delegate, it records what
 * the transport is given and answers with the status the test chose, and it collects the alerts.
 * Answers travel over the main thread queue, so outcomes can be checked once follow() has drained
 * it. The data folder, the configuration and the alert presenter are shared by the whole process,
 * which is why TearDown resets them.
 */
#include "banners/SocialNetworksRequester.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Config.h"
#include "platform/MainThreadQueue.h"
#include "platform/Paths.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "tillerkit/core/Alerts.h"
#include "tillerkit/net/HTTPTransferWorker.h"

namespace {

struct Outcome {
  bool accessRefused;
  bool success;
  // Lets whole vectors of outcomes be compared, which checks their number and order along with
  // their values.
  bool operator==(const Outcome&) const = default;
};

class SocialNetworksRequesterTest : public ::testing::Test, public SocialNetworksRequsterDelegate {
protected:
  void SetUp() override {
    Paths::setDataDir(data.path());
    Config::reload();
    setAlertPresenter([this](const AlertRequest& request) { alerts.push_back(request); });
    requester.setDelegate(this);
    requester.setTransport([this](HTTPRequest&& request, std::function<void(long)> done) {
      requests.push_back(request);
      // The status is copied when the request is sent, so a test sets it before follow(). The
      // answer comes from the queue, not from inside the send.
      MainThreadQueue::shared().post([done, status = status] { done(status); });
    });
  }
  void TearDown() override {
    // The presenter captures this fixture and would write into a destroyed object if it outlived
    // the test.
    setAlertPresenter(nullptr);
    env.restore();
    Config::reload();
    Paths::setDataDir("");
  }

  void socialNetworkFollowRequestDidFinishWithSuccessInNetwork(bool success, int network) override {
    EXPECT_EQ(network, SocialNetworksRequester::NETWORK_MICROBLOG);
    outcomes.push_back({false, success});
  }
  void socialNetworkAccountAccessWasNotGrantedInNetwork(int network) override {
    EXPECT_EQ(network, SocialNetworksRequester::NETWORK_MICROBLOG);
    outcomes.push_back({true, false});
  }

  // Runs the queue until it is empty, because a drained task may post another. On return the
  // outcomes and alerts of this follow can be checked.
  void follow() {
    requester.followOnTwitter();
    while (!MainThreadQueue::shared().empty()) MainThreadQueue::shared().drain();
  }
  void addAccount(const std::string& name, const std::string& token) {
    ASSERT_TRUE(requester.accountStore().addAccount(AccountStore::MICROBLOG, {name, token}));
  }

  TempDir data;
  ScopedEnv env;
  SocialNetworksRequester requester;
  long status = 200;
  std::vector<HTTPRequest> requests;
  std::vector<Outcome> outcomes;
  std::vector<AlertRequest> alerts;
};

// 200 and 403 (followed already) are a success and thank the player.
TEST_F(SocialNetworksRequesterTest, TheReplyDecidesSuccessAndTheThanks) {
  // The tokens differ so that the header of the sent request shows which account was used.
  addAccount("first", "t1");
  addAccount("player", "t2");
  const struct {
    long status;
    bool success;
  } cases[] = {{200, true}, {403, true}, {500, false}, {401, false}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    status = c.status;
    // Emptied for each status, so that exactly one outcome per follow is proved. The requests keep
    // piling up, and the newest is examined after the loop.
    outcomes.clear();
    alerts.clear();
    follow();
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{false, c.success}}));
    EXPECT_EQ(alerts.size(), c.success ? 1u : 0u);
  }
  // The last account follows, over https only, with its token.
  const HTTPRequest& sent = requests.back();
  EXPECT_EQ(sent.url, "https://api.microblog.example.org/1.1/friendships/create.json");
  EXPECT_TRUE(sent.post);
  EXPECT_TRUE(sent.httpsOnly);
  EXPECT_EQ(sent.body, "screen_name=gulpogame&follow=true");
  EXPECT_NE(std::find(sent.headers.begin(), sent.headers.end(), "Authorization: Bearer t2"),
            sent.headers.end());
}

TEST_F(SocialNetworksRequesterTest, WithoutAccessOrAccountNothingIsSent) {
  follow();
  EXPECT_EQ(outcomes, (std::vector<Outcome>{{false, false}})) << "no account: a failure";
  addAccount("player", "t");
  // The account exists now, so the refusal alone stops the follow; it arrives through the other
  // delegate method, not as a plain failure.
  ASSERT_TRUE(requester.accountStore().setAccessGranted(AccountStore::MICROBLOG, false));
  follow();
  EXPECT_EQ(outcomes.back(), (Outcome{true, false}));
  // With an account present and access granted again below, the http address is what stops the
  // request. It counts as a failure, not as refused access.
  env.set(Config::environmentName("microblog_api_url"), "http://api.microblog.example.org");
  Config::reload();
  ASSERT_TRUE(requester.accountStore().setAccessGranted(AccountStore::MICROBLOG, true));
  follow();
  EXPECT_EQ(outcomes.back(), (Outcome{false, false})) << "never in clear";
  EXPECT_TRUE(requests.empty());
  EXPECT_TRUE(alerts.empty());

  struct stat info {};
  // The calls above made the store write this file. Its mode must leave group and others without
  // any access.
  ASSERT_EQ(stat(Paths::dataFile("accounts.json").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A delegate is optional: a success still thanks the player.
TEST_F(SocialNetworksRequesterTest, ASuccessThanksThePlayerWithoutADelegate) {
  addAccount("player", "t");
  requester.setDelegate(nullptr);
  follow();
  EXPECT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].buttons, std::vector<std::string>{"OK"});
}

}  // namespace
