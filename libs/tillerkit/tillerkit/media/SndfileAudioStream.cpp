/*
 * Reads audio through an open libsndfile handle, which it owns and closes; the format is copied
 * from `info` once.
 */
#include "tillerkit/media/SndfileAudioStream.h"

SndfileAudioStream::SndfileAudioStream(SNDFILE* file, const SF_INFO& info) : file_(file) {
  channels_ = info.channels;
  sampleRate_ = info.samplerate;
  frameCount_ = info.frames > 0 ? static_cast<std::uint64_t>(info.frames) : 0;
}

SndfileAudioStream::~SndfileAudioStream() { sf_close(file_); }

std::size_t SndfileAudioStream::readFrames(std::int16_t* out, std::size_t frames) {
  // Counts frames, not samples: `out` needs room for frames times channels.
  const sf_count_t read = sf_readf_short(file_, out, static_cast<sf_count_t>(frames));
  return read > 0 ? static_cast<std::size_t>(read) : 0;
}

bool SndfileAudioStream::rewind() { return sf_seek(file_, 0, SEEK_SET) == 0; }
