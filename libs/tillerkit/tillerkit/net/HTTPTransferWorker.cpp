/*
 * Runs HTTP requests on one background thread over a libcurl multi handle. start() and cancel()
 * leave their work in lists guarded by `mutex_` and wake the worker; `active_` and the easy
 * handles belong to the worker until the destructor has joined it. Each round of run() takes in
 * new work, lets libcurl move data, hands over finished transfers, expires late ones and sleeps
 * until something is due. Completions are called on the worker thread without the lock, so they
 * may start or cancel requests, but a slow one holds up every other transfer.
 */
#include "tillerkit/net/HTTPTransferWorker.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string_view>

#include "platform/Config.h"
#include "platform/Log.h"
#include "tillerkit/net/URLUtils.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// How long the worker waits when nothing is running; new work wakes it.
constexpr long kIdleWaitMs = 10000;
constexpr long kMaxRedirects = 10;

SteadyClock::duration seconds(double count) {
  return std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(count));
}

// Decides only whether result() logs a failure as a warning.
bool isTLSFailure(CURLcode code) {
  switch (code) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_USE_SSL_FAILED: return true;
    default: return false;
  }
}

// A configuration entry in milliseconds as seconds, or `fallback` when unset.
double limitSeconds(const char* entry, double fallback) {
  // An entry of 0 or less counts as unset too, so it cannot switch a limit off; 2500 gives 2.5
  // seconds.
  const long long milliseconds = Config::integer(entry, -1);
  return milliseconds > 0 ? static_cast<double>(milliseconds) / 1000.0 : fallback;
}

}  // namespace

// One request from start() to its completion. libcurl is given pointers to the object and its
// error text, so it must stay at one address, and it must leave the multi handle before it is
// destroyed.
struct HTTPTransferWorker::Transfer {
  uint64_t id = 0;
  HTTPRequest request;
  Completion done;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  bool tooLarge = false;
  long headStatus = 0;  // of the reply whose head is arriving
  std::string redirectRefused;
  double idleSeconds = 0;
  double totalSeconds = 0;
  std::string caFile;
  SteadyClock::time_point started;
  // Set when the worker admits the transfer, then moved on by each header line and each piece of
  // body.
  SteadyClock::time_point lastActivity;
  char errorText[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    // The easy handle refers to the header list, so it goes first.
    if (easy != nullptr) curl_easy_cleanup(easy);
    if (headers != nullptr) curl_slist_free_all(headers);
  }

  SteadyClock::time_point idleDeadline() const { return lastActivity + seconds(idleSeconds); }
  SteadyClock::time_point totalDeadline() const { return started + seconds(totalSeconds); }
  // With limits of 10 s idle and 60 s in total, a transfer last active at 55 s is due at 60 s, not
  // 65 s.
  SteadyClock::time_point deadline() const { return std::min(idleDeadline(), totalDeadline()); }

  static size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<Transfer*>(user);
    const size_t length = size * count;
    self->lastActivity = SteadyClock::now();
    // Also bounds a reply that did not announce its length, which libcurl cannot refuse up front.
    // A body of exactly maxReplyBytes still passes.
    if (self->body.size() + length > self->request.maxReplyBytes) {
      self->tooLarge = true;
      return 0;  // makes libcurl stop the transfer
    }
    self->body.append(data, length);
    return length;
  }

  static size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<Transfer*>(user);
    const size_t length = size * count;
    self->lastActivity = SteadyClock::now();
    // A redirect is checked before libcurl follows it: a refused one ends
    // the transfer here, before anything is sent there.
    return self->refusesRedirect(std::string_view(data, length)) ? 0 : length;
  }

  // Whether the header line is the "Location" of a redirect that the rule of
  // redirects refuses (why in `redirectRefused`). The status comes from the
  // head's first line: libcurl tells it only once the head has ended.
  bool refusesRedirect(std::string_view line) {
    constexpr std::string_view kLocation = "location:";
    const auto same = [](char lower, char c) {
      return lower == std::tolower(static_cast<unsigned char>(c));
    };
    // Every reply in a chain of redirects has its own status line, so the status starts afresh
    // here. "HTTP/1.1 302 Found" gives 302; a line without a number leaves 0, which is no
    // redirect.
    if (line.starts_with("HTTP/")) {
      const size_t space = line.find(' ');
      headStatus = 0;
      if (space != std::string_view::npos) {
        std::from_chars(line.data() + space + 1, line.data() + line.size(), headStatus);
      }
      return false;
    }
    // A Location outside 300 to 399, as in a 201 reply, is not followed and needs no check. Header
    // names match in any case.
    if (headStatus < 300 || headStatus >= 400 || line.size() < kLocation.size() ||
        !std::equal(kLocation.begin(), kLocation.end(), line.begin(), same)) {
      return false;
    }
    // A relative Location is resolved against the URL that answered, which after an earlier
    // redirect is no longer request.url. The refusal rule below still compares the target with the
    // original request.
    char* answering = nullptr;
    curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &answering);
    line.remove_prefix(kLocation.size());
    // Trims the blanks and the line end; a value of blanks alone becomes an empty location.
    const size_t first = line.find_first_not_of(" \t");
    const size_t last = line.find_last_not_of(" \t\r\n");
    const std::string location(first == std::string_view::npos
                                   ? std::string_view()
                                   : line.substr(first, last - first + 1));
    const std::string target = resolveURL(answering != nullptr ? answering : request.url, location);
    redirectRefused = redirectRefusal(request.url, target);
    return !redirectRefused.empty();
  }

  // Sets up the easy handle; false when libcurl refuses an option.
  bool configure() {
    easy = curl_easy_init();
    if (easy == nullptr) return false;
    for (const std::string& header : request.headers) {
      headers = curl_slist_append(headers, header.c_str());
    }
    // Bodies go out in one piece, without waiting for "100 Continue".
    headers = curl_slist_append(headers, "Expect:");
    // Never 0, which libcurl would read as its own default connect limit: 0.0004 s would otherwise
    // be cut to 0.
    const long timeoutMs = std::max(1L, static_cast<long>(idleSeconds * 1000.0));
    bool ok = true;
    // One refused option keeps `ok` false, though the remaining ones are still set.
    auto set = [&](CURLcode code) { ok = ok && code == CURLE_OK; };
    set(curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str()));
    set(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, request.httpsOnly ? "https" : "http,https"));
    // Where a redirect may lead is checked as its head arrives (onHeader).
    set(curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR,
                         request.httpsOnly ? "https" : "http,https"));
    set(curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L));
    set(curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects));
    set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L));
    if (!caFile.empty()) set(curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str()));
    set(curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
    set(curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs));
    set(curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(request.maxReplyBytes)));
    set(curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, ""));
    set(curl_easy_setopt(easy, CURLOPT_USERAGENT, "gulpo"));
    set(curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers));
    set(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody));
    set(curl_easy_setopt(easy, CURLOPT_WRITEDATA, this));
    set(curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader));
    set(curl_easy_setopt(easy, CURLOPT_HEADERDATA, this));
    set(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText));
    set(curl_easy_setopt(easy, CURLOPT_PRIVATE, this));
    // The size must be set before the copy is made: without it libcurl would measure the body as a
    // C string and cut it at the first zero byte.
    if (request.post) {
      set(curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                           static_cast<curl_off_t>(request.body.size())));
      set(curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str()));
    }
    return ok;
  }

  // Must run while the easy handle still exists, and only once, since it moves the body out. The
  // status is filled in for failures too, when a reply had come that far.
  HTTPResponse result(CURLcode code) {
    HTTPResponse response;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
    char* finalUrl = nullptr;
    curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &finalUrl);
    response.finalUrl = finalUrl != nullptr ? finalUrl : request.url;
    long redirects = 0;
    curl_easy_getinfo(easy, CURLINFO_REDIRECT_COUNT, &redirects);
    // When onHeader() or onBody() stops a transfer, libcurl reports just a general write error, so
    // their own notes are consulted before the code.
    if (code == CURLE_OK) {
      response.completed = true;
      response.body = std::move(body);
    } else if (!redirectRefused.empty()) {
      response.error = "refused: " + redirectRefused;
      response.refused = true;
    } else if (tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      response.error = "the reply is larger than " + std::to_string(request.maxReplyBytes) + " bytes";
      response.refused = true;
    } else {
      response.error = errorText[0] != '\0' ? errorText : curl_easy_strerror(code);
      // An unsupported protocol counts as refused only after a redirect was followed; with none,
      // the fault lies in the request's own URL.
      response.refused =
          code == CURLE_TOO_MANY_REDIRECTS || (code == CURLE_UNSUPPORTED_PROTOCOL && redirects > 0);
      // A failed handshake (an untrusted certificate, a wrong host name) is
      // a broken server or someone in between: its reason shows by
      // default, where the network's ordinary trouble goes to the callers.
      if (isTLSFailure(code)) {
        Log::warning("TLS failed for " + urlForLog(response.finalUrl) + ": " + response.error);
      }
    }
    return response;
  }
};

// The first call creates the worker and starts its thread; the end of the program destroys it and
// waits for the thread.
HTTPTransferWorker& HTTPTransferWorker::shared() {
  static HTTPTransferWorker worker;
  return worker;
}

HTTPLimits HTTPTransferWorker::limitsFor(double idleSeconds) {
  HTTPLimits limits;
  limits.idleSeconds = limitSeconds("http_idle_limit_ms", idleSeconds);
  // The default total grows from the idle limit just settled, so a configured idle limit changes
  // both unless the total has its own entry.
  limits.totalSeconds = limitSeconds("http_total_limit_ms", kTotalTimeFactor * limits.idleSeconds);
  return limits;
}

HTTPTransferWorker::HTTPTransferWorker() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  multi_ = curl_multi_init();
  // Started last, because run() uses the multi handle at once.
  thread_ = std::thread([this] { run(); });
}

// Transfers still queued or active are dropped without calling their completions.
HTTPTransferWorker::~HTTPTransferWorker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  // Ends a poll that could otherwise keep join() waiting for up to kIdleWaitMs.
  curl_multi_wakeup(multi_);
  thread_.join();
  // The thread has ended, so `active_` needs no lock. Handles leave the multi handle before they
  // are destroyed, and the multi handle goes last.
  for (auto& [id, transfer] : active_) {
    curl_multi_remove_handle(multi_, transfer->easy);
  }
  active_.clear();
  queued_.clear();
  curl_multi_cleanup(multi_);
}

uint64_t HTTPTransferWorker::start(HTTPRequest request, Completion done) {
  auto transfer = std::make_unique<Transfer>();
  // Read before the request is moved away below.
  const HTTPLimits limits = limitsFor(request.timeoutSeconds);
  transfer->idleSeconds = limits.idleSeconds;
  transfer->totalSeconds = limits.totalSeconds;
  transfer->caFile = Config::string("http_ca_file", "");
  transfer->request = std::move(request);
  transfer->done = std::move(done);
  uint64_t id;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    id = nextId_++;
    transfer->id = id;
    queued_.push_back(std::move(transfer));
  }
  // If the worker is not polling yet, its next poll returns at once, so the wake-up is not lost.
  // The completion may run before the caller has received the id.
  curl_multi_wakeup(multi_);
  return id;
}

// Takes effect in the worker's next round, so a transfer finishing meanwhile can still call its
// completion. An id that is no longer active does nothing.
void HTTPTransferWorker::cancel(uint64_t id) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    cancelled_.push_back(id);
  }
  curl_multi_wakeup(multi_);
}

void HTTPTransferWorker::run() {
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) return;
    }
    admitQueued();
    int running = 0;
    curl_multi_perform(multi_, &running);
    // Comes before expireLate(), so a transfer that finished just past its deadline still delivers
    // its reply.
    collectFinished();
    expireLate();
    curl_multi_poll(multi_, nullptr, 0, static_cast<int>(nextWaitMilliseconds()), nullptr);
  }
}

void HTTPTransferWorker::admitQueued() {
  std::vector<std::unique_ptr<Transfer>> queued;
  std::vector<uint64_t> cancelled;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The lists are taken out under the lock and worked on without it: addToMulti() may call a
    // completion, and a start() from there would lock `mutex_` again.
    queued.swap(queued_);
    cancelled.swap(cancelled_);
  }
  for (auto& transfer : queued) {
    addToMulti(std::move(transfer));
  }
  // Cancelled after the new transfers are admitted, so that a request started and cancelled
  // between two rounds is found in `active_`.
  for (uint64_t id : cancelled) {
    remove(id);
  }
}

void HTTPTransferWorker::addToMulti(std::unique_ptr<Transfer> transfer) {
  // The limits count from here, not from start(): time spent in the queue is free.
  transfer->started = transfer->lastActivity = SteadyClock::now();
  if (!transfer->configure() || curl_multi_add_handle(multi_, transfer->easy) != CURLM_OK) {
    HTTPResponse failed;
    failed.error = "the request could not be set up";
    Completion done = std::move(transfer->done);
    transfer.reset();  // never added, so nothing to remove
    done(std::move(failed));
    return;
  }
  const uint64_t id = transfer->id;
  active_[id] = std::move(transfer);
}

void HTTPTransferWorker::collectFinished() {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    char* owner = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
    // The pointer that configure() stored as CURLOPT_PRIVATE.
    auto* transfer = reinterpret_cast<Transfer*>(owner);
    // The message is only valid until its handle is removed.
    HTTPResponse response = transfer->result(message->data.result);
    finish(transfer->id, std::move(response));
  }
}

void HTTPTransferWorker::expireLate() {
  const auto now = SteadyClock::now();
  // Ids are gathered first because finish() erases from `active_`, which would break the loop over
  // it.
  std::vector<uint64_t> expired;
  for (const auto& [id, transfer] : active_) {
    if (transfer->deadline() <= now) expired.push_back(id);
  }
  for (uint64_t id : expired) {
    const Transfer& transfer = *active_[id];
    HTTPResponse response;
    char text[64];
    // When both limits have passed, the total one decides, and only it marks the response as
    // refused.
    if (transfer.totalDeadline() <= now) {
      // Bytes kept coming, too slowly to ever end.
      std::snprintf(text, sizeof text, "not done after %g s", transfer.totalSeconds);
      response.refused = true;
    } else {
      std::snprintf(text, sizeof text, "no answer for %g s", transfer.idleSeconds);
    }
    response.error = text;
    // Copied out of the transfer before finish() destroys it.
    response.finalUrl = transfer.request.url;
    finish(id, std::move(response));
  }
}

long HTTPTransferWorker::nextWaitMilliseconds() const {
  long wait = kIdleWaitMs;
  const auto now = SteadyClock::now();
  for (const auto& [id, transfer] : active_) {
    // With 1500.7 ms left this gives 1500, so the wait is 1501 ms; a deadline already past gives
    // 0, and one 20 s away is capped at kIdleWaitMs. Network activity ends the poll sooner.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(transfer->deadline() - now);
    // One more millisecond so that the deadline has passed on waking.
    wait = std::min(wait, std::max(0L, static_cast<long>(left.count()) + 1));
  }
  return wait;
}

// The transfer leaves `active_` and libcurl and is destroyed before its completion runs, so the
// completion finds the worker in a consistent state and its id already gone.
void HTTPTransferWorker::finish(uint64_t id, HTTPResponse&& response) {
  auto found = active_.find(id);
  if (found == active_.end()) return;
  std::unique_ptr<Transfer> transfer = std::move(found->second);
  active_.erase(found);
  curl_multi_remove_handle(multi_, transfer->easy);
  Completion done = std::move(transfer->done);
  transfer.reset();
  if (done) done(std::move(response));
}

// Drops a transfer without calling its completion, unlike finish(). Erasing destroys the easy
// handle, so it has to leave the multi handle first.
void HTTPTransferWorker::remove(uint64_t id) {
  auto found = active_.find(id);
  if (found == active_.end()) return;
  curl_multi_remove_handle(multi_, found->second->easy);
  active_.erase(found);
}
