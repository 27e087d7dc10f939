/*
 * Feeds 16-bit samples to one OpenAL source through buffers that circulate between a free list and
 * the source's queue. `buffers_` names every buffer made, `free_` those not queued. A round of
 * streaming is reclaimPlayed(), queue() while hasRoom(), then playIfStopped(); without the first,
 * played buffers never become free.
 */
#include "tillerkit/media/StreamingSource.h"

#include <AL/alc.h>

#include "tillerkit/base/Diagnostics.h"

bool StreamingSource::open(int channels, int rate, std::size_t initialBuffers,
                           std::size_t maxBuffers) {
  if (source_ != 0) {
    reportAssertion("StreamingSource is already open");
    return true;
  }
  if (alcGetCurrentContext() == nullptr) return false;
  format_ = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
  rate_ = rate;
  maxBuffers_ = maxBuffers;
  // Drops older errors, so the check below sees only that of alGenSources.
  alGetError();
  alGenSources(1, &source_);
  if (alGetError() != AL_NO_ERROR) {
    source_ = 0;
    return false;
  }
  buffers_.resize(initialBuffers);
  alGenBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
  free_ = buffers_;
  // Music and movie sound are heard where the listener is, whatever the
  // effects' positions.
  alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
  alGetError();
  return true;
}

StreamingSource::~StreamingSource() {
  if (source_ == 0) return;
  // OpenAL does not delete a buffer that is still attached to a source.
  detachAll();
  alDeleteSources(1, &source_);
  alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
  alGetError();
}

void StreamingSource::reclaimPlayed() {
  if (source_ == 0) return;
  ALint processed = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
  for (; processed > 0; --processed) {
    ALuint buffer = 0;
    // A played buffer stays attached until it is unqueued, and cannot be refilled before that.
    alSourceUnqueueBuffers(source_, 1, &buffer);
    free_.push_back(buffer);
  }
}

bool StreamingSource::hasRoom() const {
  return source_ != 0 && (!free_.empty() || buffers_.size() < maxBuffers_);
}

bool StreamingSource::queue(const std::int16_t* samples, std::size_t count) {
  if (!hasRoom()) return false;
  // The pool grows only here: with 3 buffers made, all queued, and a cap of 8, a fourth is made.
  if (free_.empty()) {
    ALuint made = 0;
    alGenBuffers(1, &made);
    buffers_.push_back(made);
    free_.push_back(made);
  }
  const ALuint buffer = free_.back();
  free_.pop_back();
  alBufferData(buffer, format_, samples, static_cast<ALsizei>(count * sizeof(std::int16_t)),
               rate_);
  alSourceQueueBuffers(source_, 1, &buffer);
  return true;
}

ALint StreamingSource::queuedCount() const {
  ALint queued = 0;
  if (source_ != 0) alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
  return queued;
}

void StreamingSource::play() {
  if (source_ != 0) alSourcePlay(source_);
  alGetError();
}

void StreamingSource::pause() {
  if (source_ != 0) alSourcePause(source_);
  alGetError();
}

void StreamingSource::playIfStopped() {
  if (source_ == 0) return;
  ALint state = AL_STOPPED;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  if (state != AL_PLAYING) alSourcePlay(source_);
}

void StreamingSource::detachAll() {
  if (source_ == 0) return;
  // The source must be stopped before AL_BUFFER may change; setting it to 0 then empties the whole
  // queue.
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, 0);
  free_ = buffers_;
}
