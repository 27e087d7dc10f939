#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "tillerkit/base/Object.h"

struct HTTPResponse;

// Told the result of a load, once per load, on the main thread.
class LoaderDelegate {
public:
  virtual ~LoaderDelegate() = default;
  // `data` is the answer's bytes, or null for none; it stays valid during the
  // call only.
  virtual void loaderFinishedWithFromWithSuccess(const std::string* data, const std::string& url,
                                                 bool success) = 0;
};

// Fetches one document, over HTTP (GET, POST with an XML body, GET with
// Basic authorization) or from the resource folder, and hands its bytes to
// the delegate. With the cache on, the last good answer of a URL is kept in a
// file and stands in for the answer when the network fails.
//
// Transfers run on the HTTP worker thread; the result comes back through the
// main thread's queue, so the delegate is told on the main thread, when the
// main loop drains it. A loader serves one load at a time: starting another
// cancels the one still running, whose result is never reported. The owner
// keeps the loader alive until the delegate has been told; a loader that goes
// away cancels its load.
//
// Loads take full URLs; query values must already be percent-encoded
// (buildQueryString). Only http and https URLs are loaded, and credentials
// are sent over plain http only to this machine.
class Loader : public Object {
public:
  static constexpr double kDefaultTimeout = 60.0;
  static constexpr size_t kDefaultMaxReplyBytes = 16 * 1024 * 1024;

  Loader();
  ~Loader() override;

  // GET. A URL that cannot be loaded is reported to the delegate (none, NO)
  // before this returns.
  void load(const std::string& url);
  // POST of the body as "application/xml; charset=utf-8".
  void loadWithPostPost(const std::string& url, const std::string& body);
  // POST of the body with the given "Content-Type" value.
  void loadWithPostContentType(const std::string& url, const std::string& body,
                               const std::string& contentType);
  // GET with "Authorization: Basic base64(user:password)".
  void loadAuthUserPass(const std::string& url, const std::string& user,
                        const std::string& password);
  // The named file of the resource folder, reported before this returns; a
  // missing file reports none and NO.
  void loadFromBundle(const std::string& fileName);
  // loadFromBundle on the next drain of the main thread's queue.
  void loadFromBundleAsync(const std::string& fileName);

  void turnOnCache() { useCache = true; }
  // Cache files stay; the next good answer replaces them.
  void deleteCache() {}

  LoaderDelegate* loaderDelegate() const { return loaderDelegate_; }
  // Not retained: its owner clears it before it goes away.
  void setLoaderDelegate(LoaderDelegate* delegate) { loaderDelegate_ = delegate; }

  // A transfer fails when nothing arrives for this long (60 s by default).
  void setTimeout(double seconds) { timeout_ = seconds; }
  // Larger answers fail (16 MB by default).
  void setMaxReplyBytes(size_t bytes) { maxReplyBytes_ = bytes; }
  // For loads that carry personal data: only https URLs (or plain http to
  // this machine, a test server) are loaded, and an https load follows no
  // redirect to plain http.
  void setSecureOnly(bool secureOnly) { secureOnly_ = secureOnly; }
  // For JSON documents: every answer handed to the delegate is also parsed
  // (parseJson: the nesting is limited) into `receivedJson`. Replies from the
  // network are parsed on the HTTP worker's thread, never on the main thread.
  void setParsesJson(bool parsesJson) { parsesJson_ = parsesJson; }

  // The cache file of a URL: "<data folder>/caches/<hash of the URL>.tmp".
  static std::string cacheFilePath(const std::string& url);

  std::string loaderUrl;       // the URL (or file name) of the current load
  // The URL that gave the last HTTP answer, after redirects (the load's own
  // URL for other answers).
  std::string finalUrl;
  bool useCache = false;
  bool isResponseCorrect = false;  // the last HTTP reply had status 200 (or was not HTTP)
  std::shared_ptr<std::string> receivedData;  // the answer; null for none
  // With setParsesJson: the answer's value while the delegate is told of
  // bytes; null when they are not JSON (or nest too deep).
  std::shared_ptr<const nlohmann::json> receivedJson;

private:
  struct Ticket;
  friend struct Ticket;

  void startHTTPLoad(const std::string& url, bool post, const std::string& body,
                     const std::string& authorization,
                     const std::string& contentType = "application/xml; charset=utf-8");
  void cancelCurrentLoad();
  void transferFinished(HTTPResponse&& response, std::shared_ptr<const nlohmann::json> json);
  void connectionDidFinishLoading();
  // `refused`: the server broke a limit of the load, which is reported.
  void connectionDidFailWithError(const std::string& description, bool refused = false);
  void writeCache();
  void tellDelegate(const std::shared_ptr<std::string>& data, bool success);
  // receivedJson for the answer in receivedData, parsed here.
  void parseReceivedData();

  LoaderDelegate* loaderDelegate_ = nullptr;  // not owned
  std::shared_ptr<Ticket> ticket_;            // the load in flight, if any
  double timeout_ = kDefaultTimeout;
  size_t maxReplyBytes_ = kDefaultMaxReplyBytes;
  bool secureOnly_ = false;
  bool parsesJson_ = false;
};
