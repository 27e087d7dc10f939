#include "tillerkit/net/HTTPTransferWorker.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/MainThreadQueue.h"
#include "support/LoopbackServer.h"

namespace {

// A request that carries a token never goes out over plain http, not even to
// this machine.
TEST(HTTPTransferWorker, AnHttpsOnlyRequestIsNeverSentInClear) {
  LoopbackServer server;
  server.serve("/follow", LoopbackReply::with(200, "{}"));
  for (bool httpsOnly : {false, true}) {
    HTTPRequest request;
    request.url = server.url("/follow");
    request.httpsOnly = httpsOnly;
    std::optional<HTTPResponse> answer;
    HTTPTransferWorker::shared().start(std::move(request), [&answer](HTTPResponse&& response) {
      MainThreadQueue::shared().post([&answer, response] { answer = response; });
    });
    ASSERT_TRUE(drainMainThreadUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->completed, !httpsOnly);
  }
  EXPECT_EQ(server.requests().size(), 1u);
}

}  // namespace
