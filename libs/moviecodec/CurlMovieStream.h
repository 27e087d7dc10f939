#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <functional>
#include <string>

#include "tillerkit/media/MovieCodec.h"

// A network movie read through libcurl for FFmpeg, which sees a seekable
// stream of bytes: its own network protocols follow any redirect (from https
// to plain http too), so it is never given a URL. The server's certificate
// and host name are checked; a redirect is followed only where the policy
// allows it (checked before anything is sent there); a seek asks the server
// for the rest of the movie from there. Not thread-safe: one thread uses it.
class CurlMovieStream {
public:
  CurlMovieStream(std::string url, MovieNetworkPolicy policy, std::function<bool()> interrupt);
  ~CurlMovieStream();
  CurlMovieStream(const CurlMovieStream&) = delete;
  CurlMovieStream& operator=(const CurlMovieStream&) = delete;

  // Asks for the movie and waits for its first bytes; false with the reason
  // in `error` (a refused redirect, a failed handshake, an error answer).
  bool open(std::string& error);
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
  std::size_t waiting() const { return buffer_.size() - taken_; }
  static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user);

  std::string url_;
  MovieNetworkPolicy policy_;
  std::function<bool()> interrupt_;
  CURLM* multi_ = nullptr;
  CURL* easy_ = nullptr;
  char errorText_[256] = {};
  std::string error_;
  int redirects_ = 0;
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
