#pragma once

#include <memory>
#include <string>

// An https server on 127.0.0.1 whose certificate nobody trusts: it signed it
// itself, for "127.0.0.1", at its start. A client that checks certificates
// must refuse it during the handshake, before it sends a request. Runs on
// threads of the test process; every request it receives is answered with
// 200 and counted.
class SelfSignedTlsServer {
public:
  // Listening when the constructor returns; port() is 0 if it could not.
  SelfSignedTlsServer();
  ~SelfSignedTlsServer();

  SelfSignedTlsServer(const SelfSignedTlsServer&) = delete;
  SelfSignedTlsServer& operator=(const SelfSignedTlsServer&) = delete;

  int port() const;
  std::string url(const std::string& path) const;
  // Requests that got through the handshake.
  int requestCount() const;

private:
  struct State;
  std::unique_ptr<State> state_;
};
