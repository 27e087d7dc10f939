#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One decoded picture of a movie, as RGBA rows.
struct MovieVideoFrame {
  double time = 0;      // seconds from the movie's start
  double duration = 0;  // seconds until the next frame
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// A piece of a movie's sound as native 16-bit samples, interleaved.
struct MovieAudioChunk {
  double time = 0;
  std::vector<std::int16_t> samples;
};

// How a network movie is read: the certificate authorities https servers
// are checked against (a PEM file; "" for the system's), why a redirect may
// not lead to a URL ("" when it may; asked before it is followed), and the
// limits: a wait for the network that hears nothing from the server for
// `idleSeconds` fails, and so does an opening (the request, its redirects
// and what the decoder reads before it knows the movie) not done after
// `totalSeconds`.
struct MovieNetworkPolicy {
  std::string caFile;
  std::function<std::string(const std::string& url)> redirectRefusal;
  double idleSeconds = 60;
  double totalSeconds = 180;
};

// Whether a movie address is read as a network URL ("http..." prefix).
inline bool isNetworkMovieURL(const std::string& url) { return url.rfind("http", 0) == 0; }

// What decodes a movie in file order, a video frame or a piece of sound at a
// time: JpegMovieCodec for the game's own movies, FFmpeg for any other.
// FFmpeg lives in the movie plug-in, a shared module the program loads at
// the first movie that needs it (MovieDecoder does), so that FFmpeg and the
// many libraries it needs are not loaded by every start. This header is all
// the plug-in shares with the program.
class MovieCodec {
public:
  enum class Output { Video, Audio, End };

  virtual ~MovieCodec() = default;

  // Opens the file path or URL (a network URL under the policy);
  // `interrupt` is asked during blocking reads and ends them when it answers
  // true. False with `error` set on failure.
  virtual bool open(const std::string& url, const MovieNetworkPolicy& network,
                    std::function<bool()> interrupt, std::string& error) = 0;
  // The next frame or piece of sound; End at the end or on a read error.
  virtual Output next(MovieVideoFrame& video, MovieAudioChunk& audio) = 0;
  // Why the movie came to End before its end (a read that failed after the
  // opening), or "" when it played to its end or was interrupted.
  virtual std::string failure() const { return ""; }

  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual bool hasAudio() const = 0;
  // 1 or 2 (more channels are mixed down to two).
  virtual int audioChannels() const = 0;
  virtual int audioRate() const = 0;
  // The movie's length in seconds as its file gives it; 0 when it does not.
  virtual double duration() const = 0;
};

// The plug-in's entry point, looked up by this name: a new codec, which the
// caller owns.
inline constexpr const char* kMovieCodecEntryPoint = "gulpoCreateMovieCodec";
using MovieCodecEntryPoint = MovieCodec* (*)();
