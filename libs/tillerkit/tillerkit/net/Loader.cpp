#include "tillerkit/net/Loader.h"

#include <nlohmann/json.hpp>

#include "platform/AtomicFile.h"
#include "platform/JsonParse.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/Paths.h"
#include "tillerkit/base/DataAdditions.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/base/Selector.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/net/HTTPTransferWorker.h"
#include "tillerkit/net/URLUtils.h"

// The load in flight. Posted results hold it and find their loader through
// it; cancelling clears `owner`, so a late result is dropped even when the
// loader is gone. Touched on the main thread only.
struct Loader::Ticket {
  Loader* owner = nullptr;
  uint64_t transferId = 0;  // 0 for a bundle load
};

namespace {

std::shared_ptr<const nlohmann::json> jsonOf(const std::string& bytes) {
  std::optional<nlohmann::json> value = parseJson(bytes);
  return value ? std::make_shared<const nlohmann::json>(std::move(*value)) : nullptr;
}

// FNV-1a: the cache file of a URL must have the same name in every run.
uint64_t stableHash(const std::string& text) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : text) {
    hash = (hash ^ c) * 1099511628211ull;
  }
  return hash;
}

// Why a URL is not loaded, or "" when it may be.
std::string refusalReason(const std::string& url, bool sendsCredentials) {
  auto parts = parseURL(url);
  if (!parts) return "not a URL";
  if (parts->scheme != "http" && parts->scheme != "https") return "only http and https are loaded";
  if (parts->host.empty()) return "no host";
  if (sendsCredentials && parts->scheme == "http" && !isLoopbackHost(parts->host)) {
    return "credentials are not sent over plain http";
  }
  return "";
}

}  // namespace

Loader::Loader() = default;

Loader::~Loader() { cancelCurrentLoad(); }

std::string Loader::cacheFilePath(const std::string& url) {
  return Paths::dataFile("caches") + "/" + std::to_string(stableHash(url)) + ".tmp";
}

void Loader::load(const std::string& url) { startHTTPLoad(url, false, "", ""); }

void Loader::loadWithPostPost(const std::string& url, const std::string& body) {
  startHTTPLoad(url, true, body, "");
}

void Loader::loadWithPostContentType(const std::string& url, const std::string& body,
                                     const std::string& contentType) {
  startHTTPLoad(url, true, body, "", contentType);
}

void Loader::loadAuthUserPass(const std::string& url, const std::string& user,
                              const std::string& password) {
  startHTTPLoad(url, false, "", "Basic " + base64EncodeData(user + ":" + password));
}

void Loader::loadFromBundle(const std::string& fileName) {
  cancelCurrentLoad();
  loaderUrl = finalUrl = fileName;
  isResponseCorrect = true;
  receivedJson.reset();
  auto bytes = ResourceMgr::getBundleFile(fileName);
  if (!bytes) {
    receivedData.reset();
    tellDelegate(nullptr, false);
    return;
  }
  receivedData = std::make_shared<std::string>(bytes->begin(), bytes->end());
  parseReceivedData();
  tellDelegate(receivedData, true);
}

void Loader::loadFromBundleAsync(const std::string& fileName) {
  cancelCurrentLoad();
  loaderUrl = fileName;
  ticket_ = std::make_shared<Ticket>();
  ticket_->owner = this;
  MainThreadQueue::shared().post([ticket = ticket_, fileName] {
    if (ticket->owner != nullptr) ticket->owner->loadFromBundle(fileName);
  });
}

void Loader::startHTTPLoad(const std::string& url, bool post, const std::string& body,
                           const std::string& authorization, const std::string& contentType) {
  cancelCurrentLoad();
  loaderUrl = finalUrl = url;
  receivedJson.reset();
  std::string refusal = refusalReason(url, !authorization.empty());
  if (refusal.empty() && secureOnly_ && !isSecureWebURL(url)) refusal = "not an https URL";
  if (!refusal.empty()) {
    Log::warning("not loading " + urlForLog(url) + ": " + refusal);
    receivedData.reset();
    tellDelegate(nullptr, false);
    return;
  }
  receivedData = std::make_shared<std::string>();

  HTTPRequest request;
  request.url = url;
  request.post = post;
  request.body = body;
  request.timeoutSeconds = timeout_;
  request.maxReplyBytes = maxReplyBytes_;
  if (post) request.headers.push_back("Content-Type: " + contentType);
  request.httpsOnly = secureOnly_ && parseURL(url)->scheme == "https";
  if (!authorization.empty()) request.headers.push_back("Authorization: " + authorization);

  ticket_ = std::make_shared<Ticket>();
  ticket_->owner = this;
  // The queue is made before the worker so that it outlives the worker's
  // thread at exit.
  MainThreadQueue& mainQueue = MainThreadQueue::shared();
  ticket_->transferId = HTTPTransferWorker::shared().start(
      std::move(request),
      [ticket = ticket_, &mainQueue, parsesJson = parsesJson_](HTTPResponse&& response) {
        // Only a good answer reaches the delegate: only that one is parsed.
        std::shared_ptr<const nlohmann::json> json;
        if (parsesJson && response.completed && response.status == 200) {
          json = jsonOf(response.body);
        }
        mainQueue.post([ticket, response = std::move(response), json]() mutable {
          if (ticket->owner != nullptr) {
            ticket->owner->transferFinished(std::move(response), std::move(json));
          }
        });
      });
}

void Loader::cancelCurrentLoad() {
  if (!ticket_) return;
  ticket_->owner = nullptr;
  if (ticket_->transferId != 0) HTTPTransferWorker::shared().cancel(ticket_->transferId);
  ticket_.reset();
}

void Loader::transferFinished(HTTPResponse&& response, std::shared_ptr<const nlohmann::json> json) {
  ticket_.reset();
  finalUrl = response.finalUrl.empty() ? loaderUrl : response.finalUrl;
  if (!response.completed) {
    connectionDidFailWithError(response.error, response.refused);
    return;
  }
  isResponseCorrect = response.status == 200;
  receivedData = std::make_shared<std::string>(std::move(response.body));
  receivedJson = std::move(json);
  connectionDidFinishLoading();
}

void Loader::connectionDidFinishLoading() {
  // Only a good answer may replace the cached one: an error page must not
  // stand in for the document later.
  if (useCache && isResponseCorrect) writeCache();
  if (isResponseCorrect) {
    tellDelegate(receivedData, true);
  } else {
    tellDelegate(nullptr, false);
  }
}

void Loader::connectionDidFailWithError(const std::string& description, bool refused) {
  if (useCache) {
    if (auto cached = AtomicFile::read(cacheFilePath(loaderUrl))) {
      receivedData = std::make_shared<std::string>(std::move(*cached));
      parseReceivedData();
      tellDelegate(receivedData, true);
      return;
    }
  }
  // The delegate decides what a failed load means; the player is not told
  // of it (feeds fail in the background), so it goes to the debug log only,
  // unless the server broke a limit.
  if (refused) {
    Log::warning("answer refused: " + urlForLog(loaderUrl) + ": " + description);
  } else {
    Log::debug("load failed: " + urlForLog(loaderUrl) + ": " + description);
  }
  tellDelegate(nullptr, false);
}

void Loader::writeCache() {
  const std::string path = cacheFilePath(loaderUrl);
  std::string error;
  if (!Paths::makeDirs(Paths::dataFile("caches")) ||
      !AtomicFile::write(path, *receivedData, 0600, &error)) {
    Log::warning("cannot keep the answer of " + urlForLog(loaderUrl) + ": " + error);
    return;
  }
  addSkipBackupAttribute(path);
}

void Loader::parseReceivedData() {
  receivedJson = parsesJson_ && receivedData ? jsonOf(*receivedData) : nullptr;
}

void Loader::tellDelegate(const std::shared_ptr<std::string>& data, bool success) {
  if (loaderDelegate_ == nullptr) return;
  // The delegate may start another load or drop the loader during the call:
  // the loader, the bytes and the URL it was given stay alive until it returns.
  Ref<Object> keepSelf = holdDuringCall(this);
  std::shared_ptr<std::string> keepData = data;
  const std::string url = loaderUrl;
  loaderDelegate_->loaderFinishedWithFromWithSuccess(keepData.get(), url, success);
}
