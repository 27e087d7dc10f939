#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "tillerkit/media/MovieCodec.h"

// A network movie read through libcurl for FFmpeg, which sees a seekable
// stream of bytes: its own network protocols follow any redirect (from https
// to plain http too), so it is never given a URL. The server's certificate
// and host name are checked; a redirect is followed only where the policy
// allows it (checked before anything is sent there); a seek asks the server
// for the rest of the movie from there, and skips to it in the whole movie
// from a server that ignores byte ranges. A wait for the network fails when
// the server is silent for the policy's idle limit, and the opening when it
// is not done within its whole limit. Not thread-safe: one thread uses it.
class CurlMovieStream {
public:
  CurlMovieStream(std::string url, MovieNetworkPolicy policy, std::function<bool()> interrupt);
  ~CurlMovieStream();
  CurlMovieStream(const CurlMovieStream&) = delete;
  CurlMovieStream& operator=(const CurlMovieStream&) = delete;

  // Asks for the movie and waits for its first bytes; false with the reason
  // in `error` (a refused redirect, a failed handshake, an error answer, a
  // limit). The opening lasts until opened().
  bool open(std::string& error);
  // The reader knows the movie: the opening's limit no longer holds.
  void opened() { opening_ = false; }
  // Why the last read or seek failed ("interrupted" when the interrupt
  // ended it), or "".
  const std::string& error() const { return error_; }
  // FFmpeg's reading and seeking (AVIOContext's callbacks: `opaque` is the
  // stream).
  static int readPacket(void* opaque, std::uint8_t* into, int size);
  static std::int64_t seekPacket(void* opaque, std::int64_t offset, int whence);

private:
  // A new request for the movie from that byte on.
  bool start(std::int64_t offset);
  // Runs the transfer until bytes wait in the buffer or it has ended, and
  // follows an allowed redirect; false at the end or on failure (`error_`).
  bool fill();
  // The transfer ended: a redirect to follow (true), or its outcome.
  bool followRedirect();
  // False, with the reason in `error_`, once the wait breaks a limit.
  bool withinLimits();
  // How long the next wait for the network may last.
  int pollMilliseconds() const;
  std::size_t waiting() const { return buffer_.size() - taken_; }
  static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user);
  static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user);

  std::string url_;
  MovieNetworkPolicy policy_;
  std::function<bool()> interrupt_;
  CURLM* multi_ = nullptr;
  CURL* easy_ = nullptr;
  char errorText_[256] = {};
  std::string error_;
  int redirects_ = 0;
  bool opening_ = true;
  std::chrono::steady_clock::time_point openBy_;  // the opening's limit
  std::chrono::steady_clock::time_point heard_;   // the server's last sign in this wait
  std::string range_;                             // "N-": the bytes asked for
  // The current transfer.
  std::int64_t asked_ = 0;     // the byte it started at
  std::int64_t skip_ = 0;      // bytes before it, sent by a server that ignored the range
  std::int64_t position_ = 0;  // the byte FFmpeg reads next
  std::int64_t size_ = -1;     // the movie's size, once known
  long status_ = 0;
  bool ended_ = false;
  bool paused_ = false;
  std::string buffer_;
  std::size_t taken_ = 0;
};
