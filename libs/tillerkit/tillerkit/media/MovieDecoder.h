#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;
struct SwsContext;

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

// Opens a movie with FFmpeg and decodes it in file order, a video frame or a
// piece of sound at a time. Not thread-safe: one thread uses it.
//
// A bundle file may only be read from the file system, and an "http..." URL
// only over HTTPS: FFmpeg's protocol whitelist is set for every open, so a
// playlist or a reference inside the movie cannot reach anything else.
class MovieDecoder {
 public:
  enum class Output { Video, Audio, End };

  MovieDecoder() = default;
  ~MovieDecoder();
  MovieDecoder(const MovieDecoder&) = delete;
  MovieDecoder& operator=(const MovieDecoder&) = delete;

  // Whether FFmpeg reads the string as a network URL ("http..." prefix).
  static bool isNetworkURL(const std::string& url);

  // Opens the file path or URL; `interrupt` is asked during blocking reads
  // and ends them when it answers true. False with `error` set on failure.
  bool open(const std::string& url, std::function<bool()> interrupt, std::string& error);

  // The next frame or piece of sound; End at the end or on a read error.
  Output next(MovieVideoFrame& video, MovieAudioChunk& audio);

  int width() const;
  int height() const;
  bool hasAudio() const { return audio_ != nullptr; }
  // 1 or 2 (more channels are mixed down to two).
  int audioChannels() const { return audioChannels_; }
  int audioRate() const;

 private:
  static int interruptCallback(void* opaque);
  bool openDecoder(int streamIndex, AVCodecContext*& context, std::string& error);
  bool openResampler();
  // A frame waiting in either decoder, converted; false when none is waiting.
  bool receive(Output& output, MovieVideoFrame& video, MovieAudioChunk& audio);
  void convertVideo(MovieVideoFrame& video);
  void convertAudio(MovieAudioChunk& audio);
  // Feeds the next packet (or, at the end, the flush) to its decoder.
  bool feed();

  std::function<bool()> interrupt_;
  AVFormatContext* format_ = nullptr;
  AVCodecContext* video_ = nullptr;
  AVCodecContext* audio_ = nullptr;
  int videoStream_ = -1;
  int audioStream_ = -1;
  int audioChannels_ = 0;
  double frameDuration_ = 0.04;
  double startTime_ = 0;  // the file's first timestamp: times count from it
  SwsContext* scaler_ = nullptr;
  SwrContext* resampler_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  bool flushed_ = false;
};
