#pragma once

#include <functional>
#include <memory>
#include <string>

#include "tillerkit/media/MovieCodec.h"

// Opens a movie and decodes it in file order, a video frame or a piece of
// sound at a time: a file of the kind the game ships (JPEG pictures, PCM
// sound) by JpegMovieCodec, any other through the movie plug-in (see
// MovieCodec), which the first such open loads. Not thread-safe: one thread
// uses it.
//
// A bundle file may only be read from the file system, and an "http..." URL
// only over https with the server's certificate and host name verified
// (against the configuration's "http_ca_file" when it names one), or as
// plain http from this machine (loopback: a test's server). A redirect
// follows the rule of every request's redirects (redirectRefusal), and the
// stream the limits of every request (HTTPTransferWorker::limitsFor).
class MovieDecoder {
 public:
   using Output = MovieCodec::Output;

   MovieDecoder();
   ~MovieDecoder();
   MovieDecoder(const MovieDecoder&) = delete;
   MovieDecoder& operator=(const MovieDecoder&) = delete;

   // Whether the string is read as a network URL ("http..." prefix).
   static bool isNetworkURL(const std::string& url) { return isNetworkMovieURL(url); }

   // Opens the file path or URL; `interrupt` is asked during blocking reads
   // and ends them when it answers true. False with `error` set on failure,
   // a missing or broken plug-in included.
   bool open(const std::string& url, std::function<bool()> interrupt, std::string& error);

   // The next frame or piece of sound; End at the end, on a read error, and
   // when nothing is open.
   Output next(MovieVideoFrame& video, MovieAudioChunk& audio);
   // Why the movie came to End before its end (a read that failed after
   // the opening), or "" when it played to its end or was interrupted.
   std::string failure() const;

   int width() const;
   int height() const;
   bool hasAudio() const;
   // 1 or 2 (more channels are mixed down to two).
   int audioChannels() const;
   int audioRate() const;
   // The movie's length in seconds; 0 when its file does not give it or
   // nothing is open.
   double duration() const;

 private:
   std::unique_ptr<MovieCodec> codec_;
};
