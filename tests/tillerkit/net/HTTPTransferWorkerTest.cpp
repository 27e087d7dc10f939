#include "tillerkit/net/HTTPTransferWorker.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/Config.h"
#include "platform/MainThreadQueue.h"
#include "support/LoopbackServer.h"
#include "support/ScopedEnv.h"

namespace {

// The request's answer, once it is back on the main thread.
HTTPResponse send(HTTPRequest request) {
  std::optional<HTTPResponse> answer;
  HTTPTransferWorker::shared().start(std::move(request), [&answer](HTTPResponse&& response) {
    MainThreadQueue::shared().post([&answer, response] { answer = response; });
  });
  EXPECT_TRUE(drainMainThreadUntil([&] { return answer.has_value(); }));
  return answer.value_or(HTTPResponse{});
}

HTTPResponse get(const std::string& url) {
  HTTPRequest request;
  request.url = url;
  return send(std::move(request));
}

// A request that carries a token never goes out over plain http, not even to
// this machine.
TEST(HTTPTransferWorker, AnHttpsOnlyRequestIsNeverSentInClear) {
  LoopbackServer server;
  server.serve("/follow", LoopbackReply::with(200, "{}"));
  for (bool httpsOnly : {false, true}) {
    HTTPRequest request;
    request.url = server.url("/follow");
    request.httpsOnly = httpsOnly;
    EXPECT_EQ(send(std::move(request)).completed, !httpsOnly);
  }
  EXPECT_EQ(server.requests().size(), 1u);
}

// What was asked over https is never followed into plain http (where the
// answer could be anyone's); redirects within https are followed and the
// answer says where it came from. Endless redirects end.
TEST(HTTPTransferWorker, RedirectsFromHttpsNeverLeadToPlainHttp) {
  LoopbackServer secure(LoopbackServer::Scheme::Https);
  LoopbackServer plain;
  ScopedEnv env(Config::environmentName("http_ca_file"), secure.certificateFile());
  plain.serve("/final", LoopbackReply::with(200, "plain"));
  secure.serve("/final", LoopbackReply::with(200, "secure"));
  secure.serve("/to-http", LoopbackReply::redirect(plain.url("/final")));
  secure.serve("/to-https", LoopbackReply::redirect(secure.url("/final")));
  secure.serve("/loop", LoopbackReply::redirect(secure.url("/loop")));

  const HTTPResponse followed = get(secure.url("/to-https"));
  EXPECT_TRUE(followed.completed) << followed.error;
  EXPECT_EQ(followed.body, "secure");
  EXPECT_EQ(followed.finalUrl, secure.url("/final"));

  for (const char* path : {"/to-http", "/loop"}) {
    SCOPED_TRACE(path);
    const HTTPResponse refused = get(secure.url(path));
    EXPECT_FALSE(refused.completed);
    EXPECT_TRUE(refused.refused) << refused.error;
  }
  EXPECT_TRUE(plain.requests().empty());
}

// A request sent in clear to this machine (a test's server) follows a
// redirect only where what it carries stays off the network in clear: on
// this machine, or to https. One to another machine over plain http is
// refused, and says why, before anything is sent there (the address is one
// that answers nothing).
TEST(HTTPTransferWorker, PlainHttpIsFollowedOnlyOnThisMachine) {
  LoopbackServer plain;
  LoopbackServer secure(LoopbackServer::Scheme::Https);
  ScopedEnv env(Config::environmentName("http_ca_file"), secure.certificateFile());
  plain.serve("/final", LoopbackReply::with(200, "plain"));
  secure.serve("/final", LoopbackReply::with(200, "secure"));
  plain.serve("/here", LoopbackReply::redirect(plain.url("/final")));
  plain.serve("/relative", LoopbackReply::redirect("final"));
  plain.serve("/to-https", LoopbackReply::redirect(secure.url("/final")));
  plain.serve("/away", LoopbackReply::redirect("http://192.0.2.1:9/final?device=1"));
  plain.serve("/away-later", LoopbackReply::redirect(plain.url("/away")));

  const struct {
    const char* path;
    const char* body;  // nullptr: refused
  } cases[] = {
      {"/here", "plain"}, {"/relative", "plain"},   {"/to-https", "secure"},
      {"/away", nullptr}, {"/away-later", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const HTTPResponse response = get(plain.url(c.path));
    EXPECT_EQ(response.completed, c.body != nullptr) << response.error;
    if (c.body != nullptr) {
      EXPECT_EQ(response.body, c.body);
    } else {
      EXPECT_TRUE(response.refused);
      EXPECT_EQ(response.error,
                "refused: a redirect to http://192.0.2.1:9/final would cross the network in clear");
    }
  }
}

// A handshake that fails says why at the default level (here the server's
// certificate, which nobody vouches for), where other failures of a request
// are the network's ordinary trouble.
TEST(HTTPTransferWorker, AFailedHandshakeSaysWhyInTheLog) {
  LoopbackServer untrusted(LoopbackServer::Scheme::Https);
  testing::internal::CaptureStderr();
  const HTTPResponse response = get(untrusted.url("/feed?device=1"));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(response.completed);
  EXPECT_NE(log.find("gulpo: warning: TLS failed for " + untrusted.url("/feed") + ": " +
                     response.error + "\n"),
            std::string::npos)
      << log;
  EXPECT_NE(response.error.find("certificate"), std::string::npos) << response.error;
  EXPECT_TRUE(untrusted.requests().empty());
}

// A reply that trickles in a byte at a time never renews its idle limit for
// ever: the whole transfer has a limit too. Both limits come from the
// settings when given there. Each case's other limit is far off, so that a
// busy machine's pause between two bytes cannot end it by the wrong one.
TEST(HTTPTransferWorker, ATrickleEndsAtTheTotalLimitAndASilenceAtTheIdleOne) {
  LoopbackServer server;
  ScopedEnv env(Config::environmentName("http_idle_limit_ms"), "5000");
  env.set(Config::environmentName("http_total_limit_ms"), "900");
  server.serve("/trickle", LoopbackReply::trickle(std::string(100000, 'x'), 20));
  server.serve("/silence", LoopbackReply::stalled());

  const HTTPResponse trickled = get(server.url("/trickle"));
  EXPECT_FALSE(trickled.completed);
  EXPECT_TRUE(trickled.refused);
  EXPECT_EQ(trickled.error, "not done after 0.9 s");

  env.set(Config::environmentName("http_idle_limit_ms"), "300");
  env.set(Config::environmentName("http_total_limit_ms"), "5000");
  const HTTPResponse silent = get(server.url("/silence"));
  EXPECT_FALSE(silent.completed);
  EXPECT_FALSE(silent.refused);
  EXPECT_EQ(silent.error, "no answer for 0.3 s");
  server.releaseStalled();
}

}  // namespace
