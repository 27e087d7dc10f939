#include "CurlMovieStream.h"

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
}

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Bytes read ahead of FFmpeg before the transfer pauses.
constexpr std::size_t kMostWaiting = 1 << 20;
constexpr int kMostRedirects = 5;
// A connection that takes this long, or a transfer silent this long, fails.
constexpr long kNetworkTimeoutSeconds = 15;
// How long one wait for the network lasts before the interrupt is asked again.
constexpr int kPollMilliseconds = 100;

}  // namespace

CurlMovieStream::CurlMovieStream(std::string url, MovieNetworkPolicy policy,
                                 std::function<bool()> interrupt)
    : url_(std::move(url)), policy_(std::move(policy)), interrupt_(std::move(interrupt)) {}

CurlMovieStream::~CurlMovieStream() {
  if (easy_ != nullptr) {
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
  if (!start(0) || (!fill() && !error_.empty())) {
    error = error_;
    return false;
  }
  return true;
}

bool CurlMovieStream::start(std::int64_t offset) {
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
  errorText_[0] = '\0';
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
  set(curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT, kNetworkTimeoutSeconds));
  set(curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, 1L));
  set(curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME, kNetworkTimeoutSeconds));
  set(curl_easy_setopt(easy_, CURLOPT_USERAGENT, "gulpo"));
  set(curl_easy_setopt(easy_, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(offset)));
  set(curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlMovieStream::onBody));
  set(curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this));
  set(curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorText_));
  if (!ok || curl_multi_add_handle(multi_, easy_) != CURLM_OK) {
    error_ = "the network library refuses the request";
    return false;
  }
  return true;
}

std::size_t CurlMovieStream::onBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* self = static_cast<CurlMovieStream*>(user);
  const std::size_t length = size * count;
  if (self->status_ == 0) {
    curl_easy_getinfo(self->easy_, CURLINFO_RESPONSE_CODE, &self->status_);
    curl_off_t body = -1;
    curl_easy_getinfo(self->easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &body);
    if (self->status_ == 200) {
      // The whole movie, whatever byte was asked for.
      self->skip_ = self->asked_;
      if (body >= 0) self->size_ = body;
    } else if (self->status_ == 206 && body >= 0) {
      self->size_ = self->asked_ + body;
    }
  }
  // A redirect's or an error's page is no part of the movie.
  if (self->status_ != 200 && self->status_ != 206) return length;
  if (self->waiting() >= kMostWaiting) {
    self->paused_ = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  std::size_t from = 0;
  if (self->skip_ > 0) {
    from = static_cast<std::size_t>(std::min<std::int64_t>(self->skip_, length));
    self->skip_ -= static_cast<std::int64_t>(from);
  }
  if (self->taken_ > kMostWaiting) {
    self->buffer_.erase(0, self->taken_);
    self->taken_ = 0;
  }
  self->buffer_.append(data + from, length - from);
  return length;
}

bool CurlMovieStream::fill() {
  while (waiting() == 0) {
    if (ended_) {
      if (!followRedirect()) return false;
      continue;
    }
    if (interrupt_ && interrupt_()) {
      error_ = "interrupted";
      return false;
    }
    if (paused_) {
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
    if (!ended_ && waiting() == 0) curl_multi_poll(multi_, nullptr, 0, kPollMilliseconds, nullptr);
  }
  return true;
}

bool CurlMovieStream::followRedirect() {
  if (!error_.empty()) return false;
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status_);
  char* next = nullptr;
  curl_easy_getinfo(easy_, CURLINFO_REDIRECT_URL, &next);
  if (status_ >= 300 && status_ < 400 && next != nullptr) {
    if (++redirects_ > kMostRedirects) {
      error_ = "more than " + std::to_string(kMostRedirects) + " redirects";
      return false;
    }
    const std::string target = next;
    const std::string refusal =
        policy_.redirectRefusal ? policy_.redirectRefusal(target) : "redirects are not followed";
    if (!refusal.empty()) {
      error_ = "refused: " + refusal;
      return false;
    }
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
  if (ahead >= 0 && ahead <= static_cast<std::int64_t>(self->waiting())) {
    self->taken_ += static_cast<std::size_t>(ahead);
    self->position_ = target;
    return target;
  }
  self->error_.clear();
  return self->start(target) ? target : AVERROR(EIO);
}
