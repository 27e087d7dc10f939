#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "tillerkit/media/CAFReader.h"

// Sound read from a file as native 16-bit samples, interleaved by channel
// (one or two channels). CAF files (integer PCM or IMA4) are read by our own
// reader; other containers go through libsndfile. Used for whole effects and
// for music streamed a piece at a time.
class AudioStream {
 public:
  virtual ~AudioStream() = default;

  // Opens the file at `path`; null with `error` set when it cannot be played.
  static std::unique_ptr<AudioStream> open(const std::string& path, AudioFileError& error);

  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  std::uint64_t frameCount() const { return frameCount_; }

  // Reads up to `frames` frames into `out` (room for frames x channels
  // samples); answers how many were read, 0 at the end or on a read error.
  virtual std::size_t readFrames(std::int16_t* out, std::size_t frames) = 0;
  // Goes back to the first frame; false when the file cannot be read again.
  virtual bool rewind() = 0;

 protected:
  int channels_ = 0;
  int sampleRate_ = 0;
  std::uint64_t frameCount_ = 0;
};
