#include "LoopbackServer.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "platform/MainThreadQueue.h"

namespace {

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The request as the client sent it. httplib adds the connection's addresses
// to the headers; they are left out.
LoopbackRequest recordOf(const httplib::Request& in) {
  static const std::set<std::string> added = {"remote_addr", "remote_port", "local_addr",
                                              "local_port"};
  LoopbackRequest request;
  request.method = in.method;
  request.target = in.target;
  request.body = in.body;
  for (const auto& [name, value] : in.headers) {
    std::string lower = lowerCase(name);
    if (!added.count(lower)) request.headers[lower] = value;
  }
  return request;
}

// A key and a self-signed certificate for 127.0.0.1 that may also act as
// its own authority, so that a client trusting it verifies the server.
struct Certificate {
  Certificate() : key(EVP_EC_gen("P-256")), cert(X509_new()) {
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    const std::pair<int, const char*> extensions[] = {
        {NID_basic_constraints, "critical,CA:TRUE"},
        {NID_key_usage, "critical,digitalSignature,keyCertSign"},
        {NID_subject_key_identifier, "hash"},
        {NID_subject_alt_name, "IP:127.0.0.1"},
    };
    for (const auto& [nid, value] : extensions) {
      X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
      X509_add_ext(cert, extension, -1);
      X509_EXTENSION_free(extension);
    }
    X509_sign(cert, key, EVP_sha256());
  }
  ~Certificate() {
    X509_free(cert);
    EVP_PKEY_free(key);
  }
  Certificate(const Certificate&) = delete;
  Certificate& operator=(const Certificate&) = delete;

  // Writes the certificate as PEM into a new temporary file; its path.
  std::string writePem() const {
    std::string path = (std::filesystem::temp_directory_path() / "gulpo-cert-XXXXXX").string();
    const int fd = mkstemp(path.data());
    if (fd < 0) return "";
    FILE* file = fdopen(fd, "w");
    PEM_write_X509(file, cert);
    std::fclose(file);
    return path;
  }

  EVP_PKEY* key;
  X509* cert;
};

}  // namespace

std::string LoopbackRequest::header(const std::string& lowerCaseName) const {
  auto found = headers.find(lowerCaseName);
  return found == headers.end() ? std::string() : found->second;
}

LoopbackReply LoopbackReply::with(int status, std::string body) {
  LoopbackReply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}

LoopbackReply LoopbackReply::redirect(const std::string& location) {
  LoopbackReply reply = with(302, "");
  reply.headers.emplace_back("Location", location);
  return reply;
}

LoopbackReply LoopbackReply::cutOff(std::string body) {
  LoopbackReply reply = with(200, std::move(body));
  reply.dropAfterBody = true;
  return reply;
}

LoopbackReply LoopbackReply::stalled() {
  LoopbackReply reply;
  reply.stall = true;
  return reply;
}

LoopbackReply LoopbackReply::trickle(std::string body, int millisecondsPerByte) {
  LoopbackReply reply = with(200, std::move(body));
  reply.trickleMilliseconds = millisecondsPerByte;
  return reply;
}

struct LoopbackServer::State {
  void answer(const httplib::Request& in, httplib::Response& out);
  Handler handlerFor(const LoopbackRequest& request);
  void waitForRelease();
  // False once the server stops; otherwise after the pause.
  bool pause(int milliseconds);
  void writeReply(LoopbackReply reply, const httplib::Request& in, httplib::Response& out);

  std::unique_ptr<Certificate> certificate;  // https only
  std::string certificateFile;
  std::unique_ptr<httplib::Server> server;
  std::thread listener;
  std::atomic<bool> listenerEnded{false};
  int port = 0;
  mutable std::mutex mutex;
  std::condition_variable released;
  bool stopping = false;
  bool stallsReleased = false;
  std::map<std::string, Handler> handlers;
  std::vector<LoopbackRequest> requests;
};

void LoopbackServer::State::answer(const httplib::Request& in, httplib::Response& out) {
  const LoopbackRequest request = recordOf(in);
  const Handler handler = handlerFor(request);
  LoopbackReply reply = handler ? handler(request) : LoopbackReply::with(404, "not found");
  if (reply.stall) {
    waitForRelease();
    reply = LoopbackReply::cutOff("");  // the client sees the connection close
  }
  writeReply(std::move(reply), in, out);
}

// Records the request and finds its path's handler.
LoopbackServer::Handler LoopbackServer::State::handlerFor(const LoopbackRequest& request) {
  std::lock_guard<std::mutex> lock(mutex);
  requests.push_back(request);
  auto found = handlers.find(request.target.substr(0, request.target.find('?')));
  return found == handlers.end() ? Handler() : found->second;
}

void LoopbackServer::State::waitForRelease() {
  std::unique_lock<std::mutex> lock(mutex);
  released.wait(lock, [this] { return stallsReleased || stopping; });
}

bool LoopbackServer::State::pause(int milliseconds) {
  std::unique_lock<std::mutex> lock(mutex);
  return !released.wait_for(lock, std::chrono::milliseconds(milliseconds),
                            [this] { return stopping; });
}

// Bodies go through a provider of announced length: httplib sends those as
// they are (a plain body would be compressed for clients accepting gzip),
// and a provider that stops early cuts the transfer off.
void LoopbackServer::State::writeReply(LoopbackReply reply, const httplib::Request& in,
                                       httplib::Response& out) {
  out.status = reply.status;
  // httplib cuts the body to the range asked for by itself, whatever the
  // status: the range's reply is a 206, and a server that ignores ranges is
  // one that never saw them (httplib's request is its own, not a constant).
  if (reply.status == 200 && !in.ranges.empty()) {
    if (reply.ignoresRanges) {
      const_cast<httplib::Request&>(in).ranges.clear();
    } else {
      out.status = 206;
    }
  }
  for (const auto& [name, value] : reply.headers) out.set_header(name, value);
  if (reply.body.empty() && !reply.dropAfterBody) {
    out.set_content("", reply.contentType);
    return;
  }
  const size_t announced = reply.body.size() + (reply.dropAfterBody ? 1000 : 0);
  auto body = std::make_shared<const std::string>(std::move(reply.body));
  const int trickle = reply.trickleMilliseconds;
  out.set_content_provider(announced, reply.contentType,
                           [this, body, trickle](size_t offset, size_t, httplib::DataSink& sink) {
                             if (offset >= body->size()) return false;
                             if (trickle == 0)
                               return sink.write(body->data() + offset, body->size() - offset);
                             return pause(trickle) && sink.write(body->data() + offset, 1);
                           });
}

LoopbackServer::LoopbackServer(Scheme scheme) : state_(std::make_unique<State>()) {
  State& state = *state_;
  if (scheme == Scheme::Https) {
    state.certificate = std::make_unique<Certificate>();
    state.certificateFile = state.certificate->writePem();
    state.server =
        std::make_unique<httplib::SSLServer>(state.certificate->cert, state.certificate->key);
  } else {
    state.server = std::make_unique<httplib::Server>();
  }
  const httplib::Server::Handler answer = [&state](const httplib::Request& in,
                                                   httplib::Response& out) {
    state.answer(in, out);
  };
  state.server->Get(".*", answer)
      .Post(".*", answer)
      .Put(".*", answer)
      .Patch(".*", answer)
      .Delete(".*", answer)
      .Options(".*", answer);
  // Headers and body leave in separate writes: no waiting for the peer's
  // delayed acknowledgement in between.
  state.server->set_tcp_nodelay(true);
  // One request per connection: the reply says "close", so no client keeps an
  // idle connection that would hold the server's stop. The wait for a
  // connection's request is the one for a kept-alive connection, so it must
  // be long enough for a client on a loaded machine to send its request after
  // connecting (with no wait, the server dropped such connections unread).
  state.server->set_keep_alive_max_count(1);
  state.server->set_keep_alive_timeout(10);

  const int port = state.server->bind_to_any_port("127.0.0.1");
  if (port <= 0) return;  // port() stays 0; requests then fail to connect
  state.port = port;
  state.listener = std::thread([&state] {
    state.server->listen_after_bind();
    state.listenerEnded = true;
  });
  // stop() only takes effect once the server runs.
  while (!state.server->is_running() && !state.listenerEnded) std::this_thread::yield();
}

LoopbackServer::~LoopbackServer() {
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->stopping = true;
  }
  state_->released.notify_all();
  if (state_->listener.joinable()) {
    state_->server->stop();
    state_->listener.join();
  }
  if (!state_->certificateFile.empty()) std::filesystem::remove(state_->certificateFile);
}

void LoopbackServer::on(const std::string& path, Handler handler) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->handlers[path] = std::move(handler);
}

void LoopbackServer::serve(const std::string& path, LoopbackReply reply) {
  on(path, [reply](const LoopbackRequest&) { return reply; });
}

int LoopbackServer::port() const { return state_->port; }

std::string LoopbackServer::url(const std::string& pathAndQuery) const {
  return std::string(state_->certificate ? "https" : "http") +
         "://127.0.0.1:" + std::to_string(state_->port) + pathAndQuery;
}

const std::string& LoopbackServer::certificateFile() const { return state_->certificateFile; }

std::vector<LoopbackRequest> LoopbackServer::requests() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->requests;
}

void LoopbackServer::releaseStalled() {
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->stallsReleased = true;
  }
  state_->released.notify_all();
}

bool drainMainThreadUntil(const std::function<bool()>& condition, double seconds) {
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
