#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// One HTTP request as the loaders send it.
struct HTTPRequest {
  std::string url;
  bool post = false;
  std::string body;                  // sent when post is set
  std::vector<std::string> headers;  // "Name: value"
  // The transfer fails when nothing arrives for this long (connecting
  // included), and when it has not ended after kTotalTimeFactor times this
  // long, however steadily bytes trickle in.
  double timeoutSeconds = 60.0;
  // Replies with a larger body fail.
  size_t maxReplyBytes = 16 * 1024 * 1024;
  // Only https, redirects included: for requests that carry a token.
  // (A request to an https URL never follows a redirect to plain http.)
  bool httpsOnly = false;
};

// How a request ended.
struct HTTPResponse {
  bool completed = false;  // a whole reply arrived (of any status)
  long status = 0;         // the HTTP status of the last reply (after redirects)
  std::string body;
  std::string error;       // why it failed, when not completed; holds no query
  // The server broke one of the request's limits (a reply too large or too
  // slow, a redirect refused or one too many): worth a warning, where other
  // failures are the network's ordinary trouble.
  bool refused = false;
  std::string finalUrl;  // the URL that answered, after redirects
};

// The limits a transfer runs under.
struct HTTPLimits {
  double idleSeconds = 0;   // it fails when nothing arrives for this long
  double totalSeconds = 0;  // and when it has not ended after this long
};

// Runs every HTTP transfer of the program on one background thread with
// libcurl, many at a time. Only http and https are spoken, and a redirect is
// followed only where the rule of redirects lets it (redirectRefusal: plain
// http only to this machine, and from https only to https), checked before
// anything is sent there; certificates and host names are verified (against
// the system's authorities, or the file of the configuration entry
// "http_ca_file"). A failed handshake says why in the log.
//
// The configuration entries "http_idle_limit_ms" and "http_total_limit_ms",
// when set, replace every request's limits (tests use short ones).
class HTTPTransferWorker {
public:
  // A transfer's whole time is limited to this many times its idle limit.
  static constexpr double kTotalTimeFactor = 3.0;

  // Runs once on the worker thread when the transfer ends, unless it was
  // cancelled before.
  using Completion = std::function<void(HTTPResponse&& response)>;

  static HTTPTransferWorker& shared();

  // The limits of a request of that idle limit: the configuration's when
  // set, else that one and kTotalTimeFactor times it.
  static HTTPLimits limitsFor(double idleSeconds);

  HTTPTransferWorker();
  // Stops the thread; transfers still running are dropped without completion.
  ~HTTPTransferWorker();
  HTTPTransferWorker(const HTTPTransferWorker&) = delete;
  HTTPTransferWorker& operator=(const HTTPTransferWorker&) = delete;

  // Queues the request; answers its id (never 0). Any thread.
  uint64_t start(HTTPRequest request, Completion done);
  // Stops the transfer; its completion does not run unless it already has.
  void cancel(uint64_t id);

private:
  struct Transfer;

  void run();
  void admitQueued();
  void addToMulti(std::unique_ptr<Transfer> transfer);
  void collectFinished();
  void expireLate();
  long nextWaitMilliseconds() const;
  void finish(uint64_t id, HTTPResponse&& response);
  void remove(uint64_t id);

  std::mutex mutex_;
  std::vector<std::unique_ptr<Transfer>> queued_;  // guarded by mutex_
  std::vector<uint64_t> cancelled_;                // guarded by mutex_
  bool stopping_ = false;                          // guarded by mutex_
  uint64_t nextId_ = 1;                            // guarded by mutex_

  CURLM* multi_ = nullptr;  // the worker thread's; any thread may wake it
  std::map<uint64_t, std::unique_ptr<Transfer>> active_;  // worker thread only
  std::thread thread_;
};
