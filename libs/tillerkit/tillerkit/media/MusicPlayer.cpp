/*
 * Keeps a short queue of OpenAL buffers filled from an audio stream. The worker, play() and
 * service() all go through serviceLocked(), which takes back played buffers, refills them by way
 * of chunk_ and keeps the source running. mutex_ guards this shared state. ended_ means nothing is
 * left to read, while wantsToPlay_ lasts until the queued rest has been heard.
 */
#include "tillerkit/media/MusicPlayer.h"

#include <chrono>

#include "tillerkit/media/AudioStream.h"

namespace {

constexpr std::size_t kBufferCount = 4;
constexpr std::size_t kChunkFrames = 4096;
// Four buffers of 4096 frames last about 0.37 s at 44.1 kHz; the worker
// tops the queue up far more often than that.
constexpr auto kServiceInterval = std::chrono::milliseconds(20);

}  // namespace

MusicPlayer::MusicPlayer(const std::string& path, int numberOfLoops, Streaming streaming)
    : loopsLeft_(numberOfLoops), numberOfLoops_(numberOfLoops) {
  AudioFileError error = AudioFileError::None;
  stream_ = AudioStream::open(path, error);
  if (!stream_ ||
      !source_.open(stream_->channels(), stream_->sampleRate(), kBufferCount, kBufferCount))
    return;
  chunk_.resize(kChunkFrames * static_cast<std::size_t>(stream_->channels()));
  // Started last, since the worker uses the stream, the source and chunk_ at once.
  if (streaming == Streaming::Worker) worker_ = std::thread([this] { runWorker(); });
}

MusicPlayer::~MusicPlayer() {
  {
    // Set under the lock, so the wake-up cannot fall between the worker's check of quit_ and its
    // wait.
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  // The worker is gone before the source it streams into.
  if (worker_.joinable()) worker_.join();
}

void MusicPlayer::prepareToPlay() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (source_.valid()) fillFreeBuffers();
}

void MusicPlayer::play() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!source_.valid()) return;
    if (ended_) restartFromBeginning();
    wantsToPlay_ = true;
    serviceLocked();
  }
  wake_.notify_all();
}

void MusicPlayer::stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  // With this cleared, serviceLocked() returns early and does not start the paused source again.
  wantsToPlay_ = false;
  source_.pause();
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
  if (!wantsToPlay_ || !source_.valid()) return;
  source_.reclaimPlayed();
  fillFreeBuffers();
  const ALint queued = source_.queuedCount();
  // An empty queue alone may be an underrun; only together with ended_ is it the end.
  if (queued == 0 && ended_) {
    wantsToPlay_ = false;  // the last loop has been heard to its end
  } else if (queued > 0) {
    source_.playIfStopped();
  }
  alGetError();
}

void MusicPlayer::fillFreeBuffers() {
  const std::size_t channels = static_cast<std::size_t>(stream_->channels());
  while (source_.hasRoom() && !ended_) {
    const std::size_t frames = readChunk();
    if (frames == 0) break;
    source_.queue(chunk_.data(), frames * channels);
  }
}

// Fills a chunk across the loop point, so loops join without a gap. A file of 10000 frames with
// one loop left gives 4096, 4096, then 1808 from its end plus 2288 from its start, then 4096 and a
// last short chunk of 3616.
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
    // A count of -1 stays as it is and loops for ever. `rewound` ends the reading when a rewind is
    // followed by no frames, which would otherwise spin here.
    loopsLeft_ -= loopsLeft_ > 0 ? 1 : 0;
    rewound = true;
  }
  return got;
}

void MusicPlayer::restartFromBeginning() {
  source_.detachAll();
  stream_->rewind();
  loopsLeft_ = numberOfLoops_;
  ended_ = false;
}

void MusicPlayer::runWorker() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!quit_) {
    serviceLocked();
    // Gives up the mutex while waiting, so play() and stop() can get in.
    wake_.wait_for(lock, kServiceInterval, [this] { return quit_; });
  }
}
