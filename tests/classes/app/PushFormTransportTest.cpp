#include "classes/app/PushFormTransport.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/LoopbackServer.h"
#include "support/ScopedEnv.h"

namespace {

// The posts carry the device's push token: over https only, or plain http to
// this machine (a test server). Another plain http server is refused at once,
// as a failed post, without anything sent: the loopback server stands in as
// the network's proxy and sees every plain http request that leaves.
TEST(PushFormTransport, TheTokenGoesOverHttpsOnlyOrToThisMachine) {
  LoopbackServer server;
  server.serve("/register", LoopbackReply::with(200, "{}"));
  ScopedEnv env("http_proxy", server.url(""));
  env.set("no_proxy", "127.0.0.1");
  PushFormTransport transport;
  const struct {
    std::string url;
    bool completed;
  } cases[] = {{server.url("/register"), true}, {"http://push.example/register", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    std::optional<long> status;
    transport.postForm(c.url, {{"token", "0123abcd"}},
                       [&](bool completed, long answered, const std::string&) {
                         EXPECT_EQ(completed, c.completed);
                         status = answered;
                       });
    ASSERT_TRUE(drainMainThreadUntil([&] { return status.has_value(); }));
    EXPECT_EQ(*status, c.completed ? 200 : 0);
  }
  EXPECT_EQ(server.requests().size(), 1u);
}

}  // namespace
