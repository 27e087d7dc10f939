/*
 * Feeds FFmpeg's read and seek callbacks from a libcurl transfer that runs only while a call here
 * drives it. A read goes through fill(), which performs the transfer until onBody has put bytes in
 * buffer_, then copies them out from taken_ on. A seek moves within the buffered bytes where it
 * can and otherwise begins a new request through start(), whose bytes arrive with the next read.
 * Redirects and the end of the movie are both settled once a transfer is done. The first reason
 * for failure stays in error_ until a seek that needs a new request clears it.
 */
#include "CurlMovieStream.h"

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Bytes read ahead of FFmpeg before the transfer pauses.
constexpr std::size_t kMostWaiting = 1 << 20;
constexpr int kMostRedirects = 5;
// How long one wait for the network lasts at most before the interrupt is
// asked again.
constexpr int kPollMilliseconds = 100;

Clock::duration seconds(double count) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(count));
}

// "<what> <count> s", the count as short as it goes ("0.3").
std::string afterSeconds(const char* what, double count) {
  char text[64];
  std::snprintf(text, sizeof text, "%s %g s", what, count);
  return text;
}

}  // namespace

CurlMovieStream::CurlMovieStream(std::string url, MovieNetworkPolicy policy,
                                 std::function<bool()> interrupt)
    : url_(std::move(url)), policy_(std::move(policy)), interrupt_(std::move(interrupt)) {}

CurlMovieStream::~CurlMovieStream() {
  if (easy_ != nullptr) {
    // libcurl wants the easy handle out of the multi handle before either is cleaned up.
    curl_multi_remove_handle(multi_, easy_);
    curl_easy_cleanup(easy_);
  }
  if (multi_ != nullptr) curl_multi_cleanup(multi_);
}

bool CurlMovieStream::open(std::string& error) {
  multi_ = curl_multi_init();
  easy_ = curl_easy_init();
  if (multi_ == nullptr || easy_ == nullptr) {
    error = "the network library cannot start";
    return false;
  }
  // Set once for the whole opening, so redirects share this limit rather than renew it.
  openBy_ = Clock::now() + seconds(policy_.totalSeconds);
  // fill() returning false without an error means the movie ended with no bytes, which counts as
  // open.
  if (!start(0) || (!fill() && !error_.empty())) {
    error = error_;
    return false;
  }
  return true;
}

bool CurlMovieStream::start(std::int64_t offset) {
  // The handle has to leave the multi handle before it is set up anew and added again; this also
  // drops a transfer still under way.
  curl_multi_remove_handle(multi_, easy_);
  curl_easy_reset(easy_);
  buffer_.clear();
  taken_ = 0;
  asked_ = offset;
  position_ = offset;
  skip_ = 0;
  status_ = 0;
  ended_ = false;
  paused_ = false;
  heard_ = Clock::now();
  errorText_[0] = '\0';
  // Asked as a range, not as a resumed transfer: libcurl fails a resumed
  // one whose server sends the whole movie, which onBody skips instead.
  range_ = std::to_string(offset) + "-";
  bool ok = true;
  auto set = [&](CURLcode code) { ok = ok && code == CURLE_OK; };
  set(curl_easy_setopt(easy_, CURLOPT_URL, url_.c_str()));
  set(curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https"));
  // Redirects are followed here, each one checked against the policy first.
  set(curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L));
  set(curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L));
  set(curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L));
  if (!policy_.caFile.empty()) set(curl_easy_setopt(easy_, CURLOPT_CAINFO, policy_.caFile.c_str()));
  set(curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L));
  set(curl_easy_setopt(easy_, CURLOPT_USERAGENT, "gulpo"));
  if (offset > 0) set(curl_easy_setopt(easy_, CURLOPT_RANGE, range_.c_str()));
  set(curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlMovieStream::onBody));
  set(curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this));
  set(curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlMovieStream::onHeader));
  set(curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this));
  set(curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorText_));
  if (!ok || curl_multi_add_handle(multi_, easy_) != CURLM_OK) {
    error_ = "the network library refuses the request";
    return false;
  }
  return true;
}

std::size_t CurlMovieStream::onHeader(char* /*data*/, std::size_t size, std::size_t count,
                                      void* user) {
  static_cast<CurlMovieStream*>(user)->heard_ = Clock::now();
  return size * count;
}

std::size_t CurlMovieStream::onBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* self = static_cast<CurlMovieStream*>(user);
  const std::size_t length = size * count;
  self->heard_ = Clock::now();
  // A zero status marks the first body bytes since start(), when the answer's code and length can
  // be read.
  if (self->status_ == 0) {
    curl_easy_getinfo(self->easy_, CURLINFO_RESPONSE_CODE, &self->status_);
    curl_off_t body = -1;
    curl_easy_getinfo(self->easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &body);
    if (self->status_ == 200) {
      // The whole movie, whatever byte was asked for.
      self->skip_ = self->asked_;
      if (body >= 0) self->size_ = body;
    } else if (self->status_ == 206 && body >= 0) {
      // A range answer gives the length of the rest: asked for byte 1000 with 500 bytes to come,
      // the movie has 1500.
      self->size_ = self->asked_ + body;
    }
  }
  // A redirect's or an error's page is no part of the movie.
  if (self->status_ != 200 && self->status_ != 206) return length;
  // Tested before skip_ or the buffer changes, because libcurl delivers the same bytes again once
  // the transfer resumes. One accepted chunk may take the buffer past the limit.
  if (self->waiting() >= kMostWaiting) {
    self->paused_ = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  std::size_t from = 0;
  if (self->skip_ > 0) {
    // With 1000 bytes to skip, a chunk of 600 is dropped whole and leaves 400 to drop from the
    // next.
    from = static_cast<std::size_t>(std::min<std::int64_t>(self->skip_, length));
    self->skip_ -= static_cast<std::int64_t>(from);
  }
  // Read bytes are erased in bulk, as erasing after each read would move the remaining ones every
  // time.
  if (self->taken_ > kMostWaiting) {
    self->buffer_.erase(0, self->taken_);
    self->taken_ = 0;
  }
  self->buffer_.append(data + from, length - from);
  return length;
}

bool CurlMovieStream::fill() {
  // The server's silence counts while the reader waits for it, not while
  // the transfer rests with enough read ahead.
  heard_ = Clock::now();
  // Buffered bytes come before the outcome: a transfer that ended or failed is reported once they
  // have been read.
  while (waiting() == 0) {
    if (ended_) {
      if (!followRedirect()) return false;
      continue;
    }
    if (interrupt_ && interrupt_()) {
      error_ = "interrupted";
      return false;
    }
    if (!withinLimits()) return false;
    if (paused_) {
      // Cleared before the call, since libcurl may deliver the held bytes from inside it and
      // onBody may pause again.
      paused_ = false;
      curl_easy_pause(easy_, CURLPAUSE_CONT);
    }
    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      ended_ = true;
      if (message->data.result != CURLE_OK) {
        error_ = errorText_[0] != '\0' ? errorText_ : curl_easy_strerror(message->data.result);
      }
    }
    // Waits only if the transfer just now brought neither bytes nor its end.
    if (!ended_ && waiting() == 0) {
      curl_multi_poll(multi_, nullptr, 0, pollMilliseconds(), nullptr);
    }
  }
  return true;
}

bool CurlMovieStream::withinLimits() {
  const Clock::time_point now = Clock::now();
  if (opening_ && now >= openBy_) {
    error_ = afterSeconds("not open after", policy_.totalSeconds);
  } else if (now >= heard_ + seconds(policy_.idleSeconds)) {
    error_ = afterSeconds("no answer for", policy_.idleSeconds);
  }
  return error_.empty();
}

int CurlMovieStream::pollMilliseconds() const {
  Clock::time_point limit = heard_ + seconds(policy_.idleSeconds);
  if (opening_) limit = std::min(limit, openBy_);
  // The cast drops fractions: 0.4 ms left becomes 0, and the added one makes the wait 1 ms instead
  // of a busy loop.
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - Clock::now());
  // One more millisecond so that the limit has passed on waking.
  return static_cast<int>(std::clamp<std::int64_t>(left.count() + 1, 0, kPollMilliseconds));
}

bool CurlMovieStream::followRedirect() {
  if (!error_.empty()) return false;
  // Read again because an answer without a body never reaches onBody, which would leave status_ at
  // 0.
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status_);
  char* next = nullptr;
  curl_easy_getinfo(easy_, CURLINFO_REDIRECT_URL, &next);
  if (status_ >= 300 && status_ < 400 && next != nullptr) {
    // start() does not reset this count, so it covers the stream's whole life, seeks included.
    if (++redirects_ > kMostRedirects) {
      error_ = "more than " + std::to_string(kMostRedirects) + " redirects";
      return false;
    }
    // Copied because the text belongs to the easy handle, which start() resets.
    const std::string target = next;
    const std::string refusal =
        policy_.redirectRefusal ? policy_.redirectRefusal(target) : "redirects are not followed";
    if (!refusal.empty()) {
      error_ = "refused: " + refusal;
      return false;
    }
    // Kept for later seeks, which then ask the new address directly; the request repeats the same
    // starting byte.
    url_ = target;
    return start(asked_);
  }
  if (status_ != 200 && status_ != 206) {
    error_ = "the server answered " + std::to_string(status_);
  }
  return false;  // the end of the movie, or an error answer
}

int CurlMovieStream::readPacket(void* opaque, std::uint8_t* into, int size) {
  auto* self = static_cast<CurlMovieStream*>(opaque);
  if (size <= 0) return 0;
  if (!self->fill()) {
    // FFmpeg gets its own code for an interrupt, distinct from the end of the movie and from a
    // failed read.
    if (self->error_ == "interrupted") return AVERROR_EXIT;
    return self->error_.empty() ? AVERROR_EOF : AVERROR(EIO);
  }
  const std::size_t n = std::min(self->waiting(), static_cast<std::size_t>(size));
  std::memcpy(into, self->buffer_.data() + self->taken_, n);
  self->taken_ += n;
  self->position_ += static_cast<std::int64_t>(n);
  return static_cast<int>(n);
}

std::int64_t CurlMovieStream::seekPacket(void* opaque, std::int64_t offset, int whence) {
  auto* self = static_cast<CurlMovieStream*>(opaque);
  // AVSEEK_SIZE asks for the size and moves nothing.
  if ((whence & AVSEEK_SIZE) != 0) return self->size_ >= 0 ? self->size_ : AVERROR(ENOSYS);
  whence &= ~AVSEEK_FORCE;
  std::int64_t target = offset;
  if (whence == SEEK_CUR) target += self->position_;
  if (whence == SEEK_END) {
    if (self->size_ < 0) return AVERROR(ENOSYS);
    target += self->size_;
  }
  if (target < 0 || (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END)) {
    return AVERROR(EINVAL);
  }
  const std::int64_t ahead = target - self->position_;
  // At position 5000 with 300 bytes waiting, targets 5000 to 5300 just advance taken_; 4999 or
  // 5301 needs a new request.
  if (ahead >= 0 && ahead <= static_cast<std::int64_t>(self->waiting())) {
    self->taken_ += static_cast<std::size_t>(ahead);
    self->position_ = target;
    return target;
  }
  // An old error left here would make withinLimits() fail the new transfer at once.
  self->error_.clear();
  return self->start(target) ? target : AVERROR(EIO);
}
