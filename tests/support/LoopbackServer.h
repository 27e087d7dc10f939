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
// handler of its path (without the query), or with 404. It speaks plain http,
// or https with a certificate for 127.0.0.1 made for the run, which clients
// trust through certificateFile().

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
  // Sends the body one byte at a time, this many milliseconds apart (until
  // the client leaves or the server ends), when not 0.
  int trickleMilliseconds = 0;
  // A request for a byte range of a 200 reply's body gets the whole body
  // with 200, as from a server that does not know ranges (otherwise it gets
  // that range with 206).
  bool ignoresRanges = false;

  static LoopbackReply with(int status, std::string body);
  static LoopbackReply redirect(const std::string& location);
  static LoopbackReply cutOff(std::string body);
  static LoopbackReply stalled();
  static LoopbackReply trickle(std::string body, int millisecondsPerByte);
};

class LoopbackServer {
public:
  using Handler = std::function<LoopbackReply(const LoopbackRequest&)>;
  enum class Scheme { Http, Https };

  // Listening when the constructor returns; port() is 0 if it could not.
  explicit LoopbackServer(Scheme scheme = Scheme::Http);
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
  // "http://127.0.0.1:PORT" (or https) followed by the path and query.
  std::string url(const std::string& pathAndQuery) const;
  // A PEM file holding the https server's certificate, for a client to
  // trust; "" for plain http.
  const std::string& certificateFile() const;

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
