#pragma once

#include <sndfile.h>

#include "tillerkit/media/AudioStream.h"

// Audio files of the containers libsndfile knows (WAV, AIFF, FLAC, Ogg...),
// read as native 16-bit samples.
class SndfileAudioStream : public AudioStream {
 public:
  // Takes the open file; `info` is what sf_open filled in.
  SndfileAudioStream(SNDFILE* file, const SF_INFO& info);
  ~SndfileAudioStream() override;
  SndfileAudioStream(const SndfileAudioStream&) = delete;
  SndfileAudioStream& operator=(const SndfileAudioStream&) = delete;

  std::size_t readFrames(std::int16_t* out, std::size_t frames) override;
  bool rewind() override;

 private:
  SNDFILE* file_;
};
