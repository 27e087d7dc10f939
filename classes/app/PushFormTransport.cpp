/*
 * Sends the push client's forms through the shared HTTP worker and posts each answer to the main
 * thread's queue. A refused URL is answered by the same road, as a post that did not complete.
 */
#include "classes/app/PushFormTransport.h"

#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "tillerkit/net/HTTPTransferWorker.h"
#include "tillerkit/net/URLUtils.h"

namespace {

constexpr double kTimeoutSeconds = 30;
constexpr size_t kMaxReplyBytes = 64 * 1024;

}  // namespace

void PushFormTransport::postForm(const std::string& url,
                                 const std::vector<std::pair<std::string, std::string>>& fields,
                                 Completion done) {
  // Captured in place of this, since the closures may outlive the transport; the pointer expires
  // together with it.
  std::weak_ptr<int> alive = alive_;
  if (!isSecureWebURL(url)) {
    Log::warning("push: the server is used over https only: " + urlForLog(url));
    MainThreadQueue::shared().post([alive, done = std::move(done)] {
      if (!alive.expired() && done) done(false, 0, "");
    });
    return;
  }
  HTTPRequest request;
  request.url = url;
  request.post = true;
  request.body = buildQueryString(fields);
  request.headers.push_back("Content-Type: application/x-www-form-urlencoded");
  request.timeoutSeconds = kTimeoutSeconds;
  request.maxReplyBytes = kMaxReplyBytes;
  HTTPTransferWorker::shared().start(
      std::move(request), [alive, done = std::move(done), url](HTTPResponse&& response) {
        // The refusal is only logged here; the completion still gets the response's own completed
        // flag, status and body.
        if (response.refused) {
          Log::warning("push: answer refused: " + urlForLog(url) + ": " + response.error);
        }
        // Expiry is tested inside the posted task, because the transport may still go away while
        // the task waits in the queue.
        MainThreadQueue::shared().post([alive, done, completed = response.completed,
                                        status = response.status, body = std::move(response.body)] {
          if (!alive.expired() && done) done(completed, status, body);
        });
      });
}
