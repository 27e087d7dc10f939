/*
 * Makes a fresh P-256 key and a certificate signed with it, and runs a cpp-httplib TLS server over
 * them on a listener thread. Without a key the constructor leaves state_ null, and without a port
 * it leaves port at 0, so the accessors report 0 in both cases. The request handler and the
 * listener thread hold a reference to the State, so the destructor stops the server and joins the
 * thread before the State is freed.
 */
#include "SelfSignedTlsServer.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <thread>

namespace {

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree {
  void operator()(X509* certificate) const { X509_free(certificate); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Certificate = std::unique_ptr<X509, CertificateFree>;

// A certificate for 127.0.0.1 (its name and its address), valid from an hour
// ago for a day, signed with its own key: its host name is right, its issuer
// is unknown.
Certificate selfSigned(EVP_PKEY* key) {
  Certificate certificate(X509_new());
  X509* c = certificate.get();
  // X.509 counts versions from zero, so 2 means version 3, the one that allows extensions.
  X509_set_version(c, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(c), 1);
  X509_gmtime_adj(X509_getm_notBefore(c), -3600);
  X509_gmtime_adj(X509_getm_notAfter(c), 86400);
  X509_set_pubkey(c, key);
  X509_NAME* name = X509_get_subject_name(c);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(c, name);
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  // The certificate is passed as both issuer and subject, because it vouches for itself.
  X509V3_set_ctx(&context, c, c, nullptr, nullptr, 0);
  if (X509_EXTENSION* names =
          X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1")) {
    // X509_add_ext stores a copy, so the extension made here still has to be freed.
    X509_add_ext(c, names, -1);
    X509_EXTENSION_free(names);
  }
  // Signing comes last: the signature covers the fields and the extension set above, and a later
  // change would invalidate it.
  X509_sign(c, key, EVP_sha256());
  return certificate;
}

}  // namespace

struct SelfSignedTlsServer::State {
  State(X509* certificate, EVP_PKEY* key) : server(certificate, key) {}

  httplib::SSLServer server;
  std::thread listener;
  // Lets the constructor's wait end when listening stops before is_running() was seen true;
  // without it the loop could spin forever.
  std::atomic<bool> listenerEnded{false};
  std::atomic<int> requests{0};
  int port = 0;
};

SelfSignedTlsServer::SelfSignedTlsServer() {
  Key key(EVP_EC_gen("P-256"));
  if (!key) return;
  Certificate certificate = selfSigned(key.get());
  // The server keeps its own references to both.
  state_ = std::make_unique<State>(certificate.get(), key.get());
  State& state = *state_;
  state.server.Get(".*", [&state](const httplib::Request&, httplib::Response& out) {
    ++state.requests;
    out.set_content("reached", "text/plain");
  });
  state.server.set_keep_alive_max_count(1);
  const int port = state.server.bind_to_any_port("127.0.0.1");
  if (port <= 0) return;
  state.port = port;
  state.listener = std::thread([&state] {
    state.server.listen_after_bind();
    state.listenerEnded = true;
  });
  while (!state.server.is_running() && !state.listenerEnded) std::this_thread::yield();
}

SelfSignedTlsServer::~SelfSignedTlsServer() {
  // The thread exists only if a port was bound; joining one that was never started would throw.
  if (state_ && state_->listener.joinable()) {
    state_->server.stop();
    state_->listener.join();
  }
}

int SelfSignedTlsServer::port() const { return state_ ? state_->port : 0; }

std::string SelfSignedTlsServer::url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(port()) + path;
}

int SelfSignedTlsServer::requestCount() const { return state_ ? state_->requests.load() : 0; }
