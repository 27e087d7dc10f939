#pragma once

#include <memory>
#include <vector>

#include "CurlMovieStream.h"
#include "tillerkit/media/MovieCodec.h"

struct AVCodecContext;
struct AVIOContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;
struct SwsContext;

// Opens a movie with FFmpeg and decodes it in file order. Not thread-safe:
// one thread uses it.
//
// A bundle file may only be read from the file system (FFmpeg's protocol
// whitelist is set for every open, so a reference inside the movie cannot
// reach anything else). A network URL is read through CurlMovieStream, under
// the caller's policy (MovieDecoder: https with the server's certificate and
// host name verified, plain http only on this machine, and never from https
// to http, within the limits of a request); FFmpeg itself opens nothing
// then.
class FFmpegMovieCodec final : public MovieCodec {
public:
  FFmpegMovieCodec() = default;
  ~FFmpegMovieCodec() override;
  FFmpegMovieCodec(const FFmpegMovieCodec&) = delete;
  FFmpegMovieCodec& operator=(const FFmpegMovieCodec&) = delete;

  bool open(const std::string& url, const MovieNetworkPolicy& network,
            std::function<bool()> interrupt, std::string& error) override;
  Output next(MovieVideoFrame& video, MovieAudioChunk& audio) override;
  std::string failure() const override { return failure_; }

  int width() const override;
  int height() const override;
  bool hasAudio() const override { return audio_ != nullptr; }
  int audioChannels() const override { return audioChannels_; }
  int audioRate() const override;
  double duration() const override;

private:
  static int interruptCallback(void* opaque);
  // The network movie's stream, and FFmpeg's reading context over it.
  bool openStream(const std::string& url, const MovieNetworkPolicy& network, std::string& error);
  bool openDecoder(int streamIndex, AVCodecContext*& context, std::string& error);
  bool openResampler();
  // Why a read failed: the network stream's reason when it has one, else
  // FFmpeg's for the code.
  std::string readFailure(int code) const;
  // A frame waiting in either decoder, converted; false when none is waiting.
  bool receive(Output& output, MovieVideoFrame& video, MovieAudioChunk& audio);
  void convertVideo(MovieVideoFrame& video);
  void convertAudio(MovieAudioChunk& audio);
  // Feeds the next packet (or, at the end, the flush) to its decoder.
  bool feed();

  std::function<bool()> interrupt_;
  std::unique_ptr<CurlMovieStream> stream_;  // a network movie's
  AVIOContext* streamIO_ = nullptr;
  AVFormatContext* format_ = nullptr;
  AVCodecContext* video_ = nullptr;
  AVCodecContext* audio_ = nullptr;
  int videoStream_ = -1;
  int audioStream_ = -1;
  int audioChannels_ = 0;
  double frameDuration_ = 0.04;
  double startTime_ = 0;  // the file's first timestamp: times count from it
  SwsContext* scaler_ = nullptr;
  // What the scaler writes: rows padded to 64 bytes, and a spare row, since
  // its vector code writes whole blocks past the end of a row.
  std::vector<std::uint8_t> scaled_;
  SwrContext* resampler_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  bool flushed_ = false;
  std::string failure_;
};

// The plug-in's entry point (kMovieCodecEntryPoint).
extern "C" MovieCodec* gulpoCreateMovieCodec();
