/*
 * Runs the install tracker against a local loopback server and checks when it sends its request,
 * what the query holds and which replies end tracking. The fixture points the tracker's
 * configuration at that server and gives each test an empty data directory. A test calls
 * trackInstall, then drains the main thread queue until the tracker is idle, and only then reads
 * the server's requests and the stored preference.
 */
#include "classes/root/InstallTracker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "classes/progress/KVBPreferences.h"
#include "platform/Config.h"
#include "platform/MainThreadQueue.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "support/LoopbackServer.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "tillerkit/helpers/ApplicationInfo.h"

namespace {

class InstallTrackerTest : public ::testing::Test {
protected:
  void SetUp() override {
    Paths::setDataDir(data.path());
    UserDefaults::resetStandardUserDefaults();
    // The space is deliberate: the query test expects it to arrive as %20.
    applicationInfo().bundleIdentifier = "org.example.gulpo game";
    env.set(Config::environmentName("install_tracking_url"), server.url("/track"));
    // The stalled case ends only when the tracker gives up by itself, so its timeout has to lie
    // well inside the 30 seconds that waitForAnswer allows.
    env.set(Config::environmentName("install_tracking_timeout"), "1");
  }

  void TearDown() override {
    env.restore();
    applicationInfo().bundleIdentifier.clear();
    UserDefaults::resetStandardUserDefaults();
    Paths::setDataDir("");
  }

  // Hands the answer to the tracker as the main loop does.
  void waitForAnswer(InstallTracker& tracker) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (tracker.isRequestRunning() && std::chrono::steady_clock::now() < deadline) {
      MainThreadQueue::shared().drain();
      std::this_thread::yield();
    }
    // The loop also ends at the deadline, so a request that never finishes fails here instead of
    // hanging the test.
    EXPECT_FALSE(tracker.isRequestRunning());
  }

  TempDir data;
  LoopbackServer server;
  ScopedEnv env;
};

// Only a whole reply with status 200 ends tracking; otherwise the next start
// sends the request again.
TEST_F(InstallTrackerTest, OnlyACompleted200EndsTrackingForGood) {
  // One tracker goes through all the cases, so the accepted reply has to come last: after it
  // trackInstall refuses to send.
  const struct {
    const char* what;
    LoopbackReply reply;
    bool passed;
  } cases[] = {
      {"no answer", LoopbackReply::stalled(), false},
      {"not found", LoopbackReply::with(404, "no"), false},
      {"cut off", LoopbackReply::cutOff("ok"), false},
      {"accepted", LoopbackReply::with(200, "ok"), true},
  };
  InstallTracker tracker;
  size_t sent = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server.serve("/track", c.reply);
    ASSERT_TRUE(tracker.trackInstall());
    EXPECT_FALSE(tracker.trackInstall());  // one request at a time
    waitForAnswer(tracker);
    // Released only after the wait, because an earlier release could let the reply through before
    // the tracker has given up.
    if (c.reply.stall) server.releaseStalled();
    // One more request per round also shows that the refused second call sent nothing.
    EXPECT_EQ(server.requests().size(), ++sent);
    EXPECT_EQ(KVBPreferences::isOurTrackingPassed(), c.passed);
  }
  EXPECT_FALSE(tracker.trackInstall());
  EXPECT_EQ(server.requests().size(), sent);
}

TEST_F(InstallTrackerTest, TheQueryCarriesTheInstallsParametersPercentEncoded) {
  server.serve("/track", LoopbackReply::with(200, ""));
  InstallTracker tracker;
  ASSERT_TRUE(tracker.trackInstall());
  waitForAnswer(tracker);
  ASSERT_EQ(server.requests().size(), 1u);
  const std::string target = server.requests()[0].target;
  EXPECT_EQ(target.rfind("/track?", 0), 0u) << target;
  // The ampersands on both sides pin the whole value, so a longer one that merely starts with kvb
  // does not match.
  EXPECT_NE(target.find("&app=kvb&"), std::string::npos) << target;
  EXPECT_NE(target.find("bundle_id=org.example.gulpo%20game"), std::string::npos) << target;
}

TEST_F(InstallTrackerTest, NothingIsSentWithoutAWebEndpoint) {
  for (const char* endpoint : {"", "file:///etc/passwd", "ftp://example.test/track"}) {
    env.set(Config::environmentName("install_tracking_url"), endpoint);
    InstallTracker tracker;
    EXPECT_FALSE(tracker.trackInstall()) << endpoint;
  }
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
