#include "tillerkit/media/MusicPlayer.h"

#include <AL/alc.h>

#include <chrono>

#include "tillerkit/media/AudioStream.h"

namespace {

constexpr int kBufferCount = 4;
constexpr std::size_t kChunkFrames = 4096;
// Four buffers of 4096 frames last about 0.37 s at 44.1 kHz; the worker
// tops the queue up far more often than that.
constexpr auto kServiceInterval = std::chrono::milliseconds(20);

}  // namespace

MusicPlayer::MusicPlayer(const std::string& path, int numberOfLoops, Streaming streaming)
    : loopsLeft_(numberOfLoops), numberOfLoops_(numberOfLoops) {
  AudioFileError error = AudioFileError::None;
  stream_ = AudioStream::open(path, error);
  if (!stream_ || alcGetCurrentContext() == nullptr) return;
  format_ = stream_->channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
  chunk_.resize(kChunkFrames * static_cast<std::size_t>(stream_->channels()));
  alGetError();
  alGenSources(1, &source_);
  if (alGetError() != AL_NO_ERROR) {
    source_ = 0;
    return;
  }
  buffers_.resize(kBufferCount);
  alGenBuffers(kBufferCount, buffers_.data());
  freeBuffers_ = buffers_;
  // Music is heard where the listener is, whatever the effects' positions.
  alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
  alGetError();
  if (streaming == Streaming::Worker) worker_ = std::thread([this] { runWorker(); });
}

MusicPlayer::~MusicPlayer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
  if (source_ == 0) return;
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, 0);
  alDeleteSources(1, &source_);
  alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
  alGetError();
}

void MusicPlayer::prepareToPlay() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (source_ != 0) fillFreeBuffers();
}

void MusicPlayer::play() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (source_ == 0) return;
    if (ended_) restartFromBeginning();
    wantsToPlay_ = true;
    serviceLocked();
  }
  wake_.notify_all();
}

void MusicPlayer::stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  wantsToPlay_ = false;
  if (source_ != 0) alSourcePause(source_);
  alGetError();
}

bool MusicPlayer::isPlaying() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return wantsToPlay_;
}

void MusicPlayer::service() {
  std::lock_guard<std::mutex> lock(mutex_);
  serviceLocked();
}

void MusicPlayer::serviceLocked() {
  if (!wantsToPlay_ || source_ == 0) return;
  ALint processed = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
  for (; processed > 0; --processed) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source_, 1, &buffer);
    freeBuffers_.push_back(buffer);
  }
  fillFreeBuffers();
  ALint queued = 0;
  ALint state = AL_STOPPED;
  alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  if (queued == 0 && ended_) {
    wantsToPlay_ = false;  // the last loop has been heard to its end
  } else if (state != AL_PLAYING && queued > 0) {
    alSourcePlay(source_);  // the first start, or after the queue ran dry
  }
  alGetError();
}

void MusicPlayer::fillFreeBuffers() {
  while (!freeBuffers_.empty() && !ended_) {
    const std::size_t frames = readChunk();
    if (frames == 0) break;
    const ALuint buffer = freeBuffers_.back();
    freeBuffers_.pop_back();
    const auto bytes = static_cast<ALsizei>(frames * stream_->channels() * sizeof(std::int16_t));
    alBufferData(buffer, format_, chunk_.data(), bytes, stream_->sampleRate());
    alSourceQueueBuffers(source_, 1, &buffer);
  }
}

std::size_t MusicPlayer::readChunk() {
  const std::size_t channels = static_cast<std::size_t>(stream_->channels());
  std::size_t got = 0;
  bool rewound = false;
  while (got < kChunkFrames) {
    const std::size_t read =
        stream_->readFrames(chunk_.data() + got * channels, kChunkFrames - got);
    got += read;
    if (read > 0) {
      rewound = false;
      continue;
    }
    // At the end: another loop, unless none is left or the file gives nothing.
    if (loopsLeft_ == 0 || rewound || !stream_->rewind()) {
      ended_ = true;
      break;
    }
    loopsLeft_ -= loopsLeft_ > 0 ? 1 : 0;
    rewound = true;
  }
  return got;
}

void MusicPlayer::restartFromBeginning() {
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, 0);
  freeBuffers_ = buffers_;
  stream_->rewind();
  loopsLeft_ = numberOfLoops_;
  ended_ = false;
}

void MusicPlayer::runWorker() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!quit_) {
    serviceLocked();
    wake_.wait_for(lock, kServiceInterval, [this] { return quit_; });
  }
}
