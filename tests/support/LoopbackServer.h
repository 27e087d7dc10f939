#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/MainThreadQueue.h"

// A small HTTP/1.1 server on 127.0.0.1 with a port of its own, running on
// threads of the test process, for tests and benchmarks of the network code.
// Connections are kept alive; every request is answered by the handler of
// its path (without the query), or with 404.
//
// Written on plain sockets: the packaged cpp-httplib is a compiled library
// that the test programs do not link.

struct LoopbackRequest {
  std::string method;
  std::string target;                          // path and query as sent
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;

  std::string header(const std::string& lowerCaseName) const {
    auto found = headers.find(lowerCaseName);
    return found == headers.end() ? std::string() : found->second;
  }
};

struct LoopbackReply {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain";
  std::vector<std::pair<std::string, std::string>> headers;
  // Announces more bytes than the body holds, sends the body and closes the
  // connection: a transfer cut off half-way.
  bool dropAfterBody = false;
  // Answers nothing until releaseStalled() or the server's end, then closes.
  bool stall = false;

  static LoopbackReply with(int status, std::string body) {
    LoopbackReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
  }
  static LoopbackReply redirect(const std::string& location) {
    LoopbackReply reply = with(302, "");
    reply.headers.emplace_back("Location", location);
    return reply;
  }
  static LoopbackReply cutOff(std::string body) {
    LoopbackReply reply = with(200, std::move(body));
    reply.dropAfterBody = true;
    return reply;
  }
  static LoopbackReply stalled() {
    LoopbackReply reply;
    reply.stall = true;
    return reply;
  }
};

class LoopbackServer {
public:
  using Handler = std::function<LoopbackReply(const LoopbackRequest&)>;

  LoopbackServer() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listenFd_, 64) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      return;  // port() stays 0; requests then fail to connect
    }
    port_ = ntohs(address.sin_port);
    acceptThread_ = std::thread([this] { acceptLoop(); });
  }

  ~LoopbackServer() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
      for (int fd : openConnections_) ::shutdown(fd, SHUT_RDWR);
    }
    released_.notify_all();
    if (listenFd_ >= 0) ::shutdown(listenFd_, SHUT_RDWR);
    if (acceptThread_.joinable()) acceptThread_.join();
    for (std::thread& t : connectionThreads_) t.join();
    if (listenFd_ >= 0) ::close(listenFd_);
  }

  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Answers requests for the path (any method) with the handler, which runs
  // on a server thread.
  void on(const std::string& path, Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    handlers_[path] = std::move(handler);
  }
  // The same fixed reply every time.
  void serve(const std::string& path, LoopbackReply reply) {
    on(path, [reply](const LoopbackRequest&) { return reply; });
  }

  int port() const { return port_; }
  std::string url(const std::string& pathAndQuery) const {
    return "http://127.0.0.1:" + std::to_string(port_) + pathAndQuery;
  }

  // The requests received so far, in order.
  std::vector<LoopbackRequest> requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

  void releaseStalled() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stallsReleased_ = true;
    }
    released_.notify_all();
  }

private:
  void acceptLoop() {
    for (;;) {
      int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) return;  // shut down
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) {
        ::close(fd);
        return;
      }
      openConnections_.insert(fd);
      connectionThreads_.emplace_back([this, fd] { serveConnection(fd); });
    }
  }

  void serveConnection(int fd) {
    std::string pending;
    LoopbackRequest request;
    while (readRequest(fd, pending, request)) {
      if (!answer(fd, request)) break;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    openConnections_.erase(fd);
    ::close(fd);
  }

  // Reads one request; false when the connection ended first.
  static bool readRequest(int fd, std::string& pending, LoopbackRequest& request) {
    size_t headerEnd;
    while ((headerEnd = pending.find("\r\n\r\n")) == std::string::npos) {
      if (pending.size() > 65536 || !receiveMore(fd, pending)) return false;
    }
    request = LoopbackRequest();
    parseHead(pending.substr(0, headerEnd), request);
    pending.erase(0, headerEnd + 4);
    const size_t length = std::strtoul(request.header("content-length").c_str(), nullptr, 10);
    while (pending.size() < length) {
      if (!receiveMore(fd, pending)) return false;
    }
    request.body = pending.substr(0, length);
    pending.erase(0, length);
    return true;
  }

  static bool receiveMore(int fd, std::string& pending) {
    char buffer[16384];
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    pending.append(buffer, static_cast<size_t>(n));
    return true;
  }

  static void parseHead(const std::string& head, LoopbackRequest& request) {
    size_t lineEnd = head.find("\r\n");
    const std::string first = head.substr(0, lineEnd);
    const size_t space1 = first.find(' ');
    const size_t space2 = first.find(' ', space1 + 1);
    request.method = first.substr(0, space1);
    request.target = first.substr(space1 + 1, space2 - space1 - 1);
    while (lineEnd != std::string::npos) {
      const size_t start = lineEnd + 2;
      lineEnd = head.find("\r\n", start);
      const std::string line = head.substr(start, lineEnd == std::string::npos ? lineEnd : lineEnd - start);
      const size_t colon = line.find(':');
      if (colon == std::string::npos) continue;
      std::string name = line.substr(0, colon);
      std::transform(name.begin(), name.end(), name.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      const size_t valueStart = line.find_first_not_of(' ', colon + 1);
      request.headers[name] = valueStart == std::string::npos ? "" : line.substr(valueStart);
    }
  }

  // Sends the handler's reply; false when the connection must end.
  bool answer(int fd, const LoopbackRequest& request) {
    Handler handler;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(request);
      auto found = handlers_.find(request.target.substr(0, request.target.find('?')));
      if (found != handlers_.end()) handler = found->second;
    }
    LoopbackReply reply;
    if (handler) {
      reply = handler(request);
    } else {
      reply.status = 404;
      reply.body = "not found";
    }
    if (reply.stall) {
      std::unique_lock<std::mutex> lock(mutex_);
      released_.wait(lock, [this] { return stallsReleased_ || stopping_; });
      return false;
    }
    const size_t announced = reply.body.size() + (reply.dropAfterBody ? 1000 : 0);
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) +
                       "\r\nContent-Type: " + reply.contentType +
                       "\r\nContent-Length: " + std::to_string(announced) + "\r\n";
    for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
    head += "\r\n";
    if (!sendAll(fd, head + reply.body)) return false;
    return !reply.dropAfterBody && request.header("connection") != "close";
  }

  static bool sendAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }

  static const char* reason(int status) {
    switch (status) {
      case 200: return "OK";
      case 301: return "Moved Permanently";
      case 302: return "Found";
      case 404: return "Not Found";
      case 500: return "Internal Server Error";
      default: return "Status";
    }
  }

  int listenFd_ = -1;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable released_;
  bool stopping_ = false;
  bool stallsReleased_ = false;
  std::map<std::string, Handler> handlers_;
  std::vector<LoopbackRequest> requests_;
  std::set<int> openConnections_;
  std::thread acceptThread_;
  std::vector<std::thread> connectionThreads_;
};

// Drains the main thread's queue until the condition holds or `seconds`
// pass; answers the condition. The loop yields instead of sleeping.
inline bool drainMainThreadUntil(const std::function<bool()>& condition, double seconds = 5.0) {
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(seconds));
  for (;;) {
    MainThreadQueue::shared().drain();
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::yield();
  }
}
