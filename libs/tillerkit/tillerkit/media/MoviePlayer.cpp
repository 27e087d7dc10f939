#include "tillerkit/media/MoviePlayer.h"

#include <algorithm>
#include <chrono>

#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/TimerQueue.h"
#include "platform/gl/GLBackend.h"
#include "tillerkit/media/MovieAudio.h"
#include "tillerkit/net/URLUtils.h"

namespace {

constexpr std::size_t kFramesAhead = 4;

int powerOfTwoAtLeast(int n) {
  int side = 1;
  while (side < n) side <<= 1;
  return side;
}

std::chrono::duration<double> secondsFrom(double seconds) {
  return std::chrono::duration<double>(std::max(0.0, seconds));
}

}  // namespace

MoviePlayer::MoviePlayer(const std::string& url) : url_(url) {}

MoviePlayer::~MoviePlayer() {
  quit_ = true;
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
  if (texture_ != 0) gl().deleteTextures(1, &texture_);
}

void MoviePlayer::prepareToPlay() {
  if (!worker_.joinable()) worker_ = std::thread([this] { runWorker(); });
}

// --- The worker -----------------------------------------------------------------

void MoviePlayer::runWorker() {
  MovieDecoder decoder;
  std::string error;
  const bool opened = decoder.open(
      url_, [this] { return quit_.load(); }, error);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    opened_ = opened;
    if (opened) duration_ = decoder.duration();
    if (opened && decoder.hasAudio()) {
      audio_ = std::make_unique<MovieAudio>(decoder.audioChannels(), decoder.audioRate());
      if (state_ == PLAYBACK_STATE_PLAYING) audio_->play();
    }
  }
  if (!opened && !quit_) Log::warning("cannot play the movie " + url_ + ": " + error);
  post(opened ? &MoviePlayerDelegate::moviePlayerLoadStateChanged
              : &MoviePlayerDelegate::moviePlayBackDidFinish);
  {
    // Set after posting, so whoever waited for the load finds its notification queued.
    std::lock_guard<std::mutex> lock(mutex_);
    openDone_ = true;
  }
  changed_.notify_all();
  if (opened) decodeAhead(decoder);
}

void MoviePlayer::decodeAhead(MovieDecoder& decoder) {
  MovieVideoFrame video;
  MovieAudioChunk audio;
  while (true) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return quit_ || frames_.size() < kFramesAhead; });
      if (quit_) return;
    }
    // Decoding (and reading from the network) happens without the lock.
    const MovieDecoder::Output output = decoder.next(video, audio);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (output == MovieDecoder::Output::Video) {
        mediaEnd_ = std::max(mediaEnd_, video.time + video.duration);
        frames_.push_back(std::move(video));
        video = MovieVideoFrame{};
      } else if (output == MovieDecoder::Output::Audio) {
        const double frames = static_cast<double>(audio.samples.size()) / decoder.audioChannels();
        mediaEnd_ = std::max(mediaEnd_, audio.time + frames / decoder.audioRate());
        if (audio_) audio_->queue(audio.samples);
      } else {
        decodeEnded_ = true;
      }
    }
    changed_.notify_all();
    if (output == MovieDecoder::Output::End) {
      const std::string failure = decoder.failure();
      if (!failure.empty()) Log::warning("the movie " + urlForLog(url_) + " stopped: " + failure);
      return;
    }
  }
}

void MoviePlayer::post(void (MoviePlayerDelegate::*call)(MoviePlayer*)) {
  std::weak_ptr<int> alive = alive_;
  MainThreadQueue::shared().post([alive, call, this] {
    if (alive.expired()) return;
    Ref<MoviePlayer> hold(this);  // the delegate may let the player go
    if (delegate_ != nullptr) (delegate_->*call)(this);
  });
}

// --- Playing ----------------------------------------------------------------------

MoviePlayer::LoadState MoviePlayer::loadState() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return opened_ ? LOAD_STATE_PLAYABLE : LOAD_STATE_UNKNOWN;
}

MoviePlayer::PlaybackState MoviePlayer::playbackState() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return state_;
}

double MoviePlayer::playbackTimeLocked() const {
  return state_ == PLAYBACK_STATE_PLAYING ? TimerQueue::shared().now() - clockStart_ : position_;
}

double MoviePlayer::duration() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return duration_;
}

double MoviePlayer::currentPlaybackTime() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return playbackTimeLocked();
}

void MoviePlayer::play() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (state_ == PLAYBACK_STATE_PLAYING || finishSent_) return;
  clockStart_ = TimerQueue::shared().now() - position_;
  state_ = PLAYBACK_STATE_PLAYING;
  if (audio_) audio_->play();
}

void MoviePlayer::pause() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (state_ != PLAYBACK_STATE_PLAYING) return;
  position_ = playbackTimeLocked();
  state_ = PLAYBACK_STATE_PAUSED;
  if (audio_) audio_->pause();
}

void MoviePlayer::stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  position_ = playbackTimeLocked();
  state_ = PLAYBACK_STATE_STOPPED;
  if (audio_) audio_->pause();
  finishSent_ = true;  // a stopped movie does not report its end again
}

unsigned MoviePlayer::audioSource() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return audio_ ? audio_->source() : 0;
}

// --- Showing ----------------------------------------------------------------------

bool MoviePlayer::presentUpToLocked(double time) {
  bool changed = false;
  while (!frames_.empty() && frames_.front().time <= time) {
    shown_ = std::move(frames_.front());
    frames_.pop_front();
    changed = true;
  }
  shownChanged_ = shownChanged_ || changed;
  return changed;
}

void MoviePlayer::update() {
  bool ended = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const double time = playbackTimeLocked();
    presentUpToLocked(time);
    if (shownChanged_) uploadShownFrame();
    shownChanged_ = false;
    ended =
        state_ == PLAYBACK_STATE_PLAYING && decodeEnded_ && frames_.empty() && time >= mediaEnd_;
    if (ended && !finishSent_) {
      position_ = time;
      state_ = PLAYBACK_STATE_STOPPED;
      if (audio_) audio_->pause();
    } else {
      ended = false;
    }
  }
  changed_.notify_all();  // room for the worker
  if (ended) {
    finishSent_ = true;
    post(&MoviePlayerDelegate::moviePlayBackDidFinish);
  }
}

void MoviePlayer::uploadShownFrame() {
  if (shown_.rgba.empty()) return;
  const int side[2] = {powerOfTwoAtLeast(shown_.width), powerOfTwoAtLeast(shown_.height)};
  if (texture_ == 0) gl().genTextures(1, &texture_);
  gl().bindTexture(GL_TEXTURE_2D, texture_);
  if (side[0] != textureSide_[0] || side[1] != textureSide_[1]) {
    gl().texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl().texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl().texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl().texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl().texImage2D(GL_TEXTURE_2D, 0, GL_RGBA, side[0], side[1], 0, GL_RGBA, GL_UNSIGNED_BYTE,
                    nullptr);
    textureSide_[0] = side[0];
    textureSide_[1] = side[1];
  }
  gl().texSubImage2D(GL_TEXTURE_2D, 0, 0, 0, shown_.width, shown_.height, GL_RGBA, GL_UNSIGNED_BYTE,
                     shown_.rgba.data());
  shownWidth_ = shown_.width;
  shownHeight_ = shown_.height;
  maxS_ = static_cast<float>(shown_.width) / static_cast<float>(side[0]);
  maxT_ = static_cast<float>(shown_.height) / static_cast<float>(side[1]);
}

// --- Waiting ------------------------------------------------------------------------

bool MoviePlayer::waitUntilLoaded(double timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, secondsFrom(timeout), [this] { return openDone_; });
}

bool MoviePlayer::waitForFrameAt(double time, double timeout) {
  const auto deadline = std::chrono::steady_clock::now() + secondsFrom(timeout);
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    presentUpToLocked(time);  // makes room, so the worker can go on
    const bool known = (openDone_ && !opened_) || decodeEnded_ || !frames_.empty();
    if (known) return true;
    changed_.notify_all();
    if (changed_.wait_until(lock, deadline) == std::cv_status::timeout) return false;
  }
}
