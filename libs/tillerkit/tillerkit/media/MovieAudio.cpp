#include "tillerkit/media/MovieAudio.h"

#include <AL/alc.h>

namespace {

// About 1.5 s of sound in the usual pieces of 1024 samples at 44.1 kHz.
constexpr std::size_t kMaxBuffers = 64;

}  // namespace

MovieAudio::MovieAudio(int channels, int rate)
    : format_(channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16), rate_(rate) {
  if (alcGetCurrentContext() == nullptr) return;
  alGetError();
  alGenSources(1, &source_);
  if (alGetError() != AL_NO_ERROR) {
    source_ = 0;
    return;
  }
  alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
}

MovieAudio::~MovieAudio() {
  if (source_ == 0) return;
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, 0);
  alDeleteSources(1, &source_);
  alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
  alGetError();
}

void MovieAudio::reclaimPlayed() {
  ALint processed = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
  for (; processed > 0; --processed) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source_, 1, &buffer);
    free_.push_back(buffer);
  }
}

void MovieAudio::queue(const std::vector<std::int16_t>& samples) {
  if (source_ == 0 || samples.empty()) return;
  reclaimPlayed();
  if (free_.empty() && buffers_.size() < kMaxBuffers) {
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    buffers_.push_back(buffer);
    free_.push_back(buffer);
  }
  if (free_.empty()) return;
  const ALuint buffer = free_.back();
  free_.pop_back();
  alBufferData(buffer, format_, samples.data(),
               static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), rate_);
  alSourceQueueBuffers(source_, 1, &buffer);
  keepPlaying();
  alGetError();
}

void MovieAudio::play() {
  playing_ = true;
  if (source_ != 0) alSourcePlay(source_);
  alGetError();
}

void MovieAudio::pause() {
  playing_ = false;
  if (source_ != 0) alSourcePause(source_);
  alGetError();
}

void MovieAudio::keepPlaying() {
  if (source_ == 0 || !playing_) return;
  ALint state = AL_STOPPED;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  if (state != AL_PLAYING) alSourcePlay(source_);
}
