#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A small HTTP/1.1 server on 127.0.0.1 with a port of its own (cpp-httplib),
// running on threads of the test process, for tests and benchmarks of the
// network code. Every request, whatever its method, is answered by the
// handler of its path (without the query), or with 404.

struct LoopbackRequest {
  std::string method;
  std::string target;                          // path and query as sent
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;

  std::string header(const std::string& lowerCaseName) const;
};

struct LoopbackReply {
  int status = 200;
  std::string body;  // sent as it is, never compressed
  std::string contentType = "text/plain";
  std::vector<std::pair<std::string, std::string>> headers;
  // Announces more bytes than the body holds, sends the body and closes the
  // connection: a transfer cut off half-way.
  bool dropAfterBody = false;
  // Answers nothing until releaseStalled() or the server's end, then sends
  // only the head and closes, as a cut-off reply.
  bool stall = false;

  static LoopbackReply with(int status, std::string body);
  static LoopbackReply redirect(const std::string& location);
  static LoopbackReply cutOff(std::string body);
  static LoopbackReply stalled();
};

class LoopbackServer {
public:
  using Handler = std::function<LoopbackReply(const LoopbackRequest&)>;

  // Listening when the constructor returns; port() is 0 if it could not.
  LoopbackServer();
  // Releases stalled replies, then stops and joins the server's threads.
  ~LoopbackServer();

  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Answers requests for the path (any method) with the handler, which runs
  // on a server thread.
  void on(const std::string& path, Handler handler);
  // The same fixed reply every time.
  void serve(const std::string& path, LoopbackReply reply);

  int port() const;
  std::string url(const std::string& pathAndQuery) const;

  // The requests received so far, in order.
  std::vector<LoopbackRequest> requests() const;

  // Lets every stalled reply, present and future, end.
  void releaseStalled();

private:
  struct State;
  std::unique_ptr<State> state_;
};

// Drains the main thread's queue until the condition holds or `seconds`
// pass; answers the condition. The loop yields instead of sleeping.
bool drainMainThreadUntil(const std::function<bool()>& condition, double seconds = 30.0);
