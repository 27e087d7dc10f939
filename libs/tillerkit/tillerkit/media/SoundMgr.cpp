// The sound manager's life cycle, its music, and the registry through which
// a freed sound leaves the channels.
#include "tillerkit/media/SoundMgr.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/SoundDevice.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/media/MusicPlayer.h"

namespace {

constexpr float kSourceZ = 25;
constexpr float kReferenceDistance = 50;

// Every live manager, so that a sound being freed can find the channels
// holding its buffer.
std::mutex managersMutex;
std::vector<SoundMgr*>& liveManagers() {
  static std::vector<SoundMgr*> managers;
  return managers;
}

}  // namespace

SoundMgr::SoundMgr(ResourceMgr* resources) : SoundMgr(resources, AudioOutput{}) {}

SoundMgr::SoundMgr(ResourceMgr* resources, AudioOutput output)
    : resources_(resources), output_(std::move(output)) {
  {
    std::lock_guard<std::mutex> lock(managersMutex);
    liveManagers().push_back(this);
  }
  initOpenAL();
}

SoundMgr::~SoundMgr() {
  teardownOpenAL();
  std::lock_guard<std::mutex> lock(managersMutex);
  std::erase(liveManagers(), this);
}

void SoundMgr::initOpenAL() {
  if (isSoundError_) return;
  const bool openDefault = output_.device == nullptr && !output_.defaultMissing;
  newDevice_ = openDefault ? SoundDevice::openDefault() : output_.device;
  newContext_ = output_.context;
  // Taken once: a later call opens the default device.
  output_.device = nullptr;
  output_.context = nullptr;
  output_.defaultMissing = false;
  if (newDevice_ != nullptr && newContext_ == nullptr) {
    newContext_ = output_.contextAttributes.empty()
                      ? SoundDevice::createContext(newDevice_)
                      : alcCreateContext(newDevice_, output_.contextAttributes.data());
  }
  if (newContext_ != nullptr) alcMakeContextCurrent(newContext_);
  initSources();
}

void SoundMgr::initSources() {
  if (isSoundError_ || newContext_ == nullptr) return;
  for (SoundChannel& channel : channels_) {
    alGenSources(1, &channel.source);
    alSource3f(channel.source, AL_POSITION, sourcePos.x, sourcePos.y, kSourceZ);
    alSourcef(channel.source, AL_REFERENCE_DISTANCE, kReferenceDistance);
    alGetError();
  }
}

// The context stays current while the game is inactive: sounds loaded
// meanwhile (the start-up screen loads its own in the background) need it
// for their buffers. What plays is paused instead, and goes on at resume.
void SoundMgr::suspend() {
  for (int i = 0; i < kChannelCount; ++i) {
    pausedBySuspend_[i] = newContext_ != nullptr && sourceState(i) == AL_PLAYING;
    if (pausedBySuspend_[i]) alSourcePause(channels_[i].source);
  }
  alGetError();
}

void SoundMgr::resume() {
  if (newContext_ != nullptr) {
    alcMakeContextCurrent(newContext_);
    alcProcessContext(newContext_);
    for (int i = 0; i < kChannelCount; ++i) {
      if (pausedBySuspend_[i] && sourceState(i) == AL_PAUSED) alSourcePlay(channels_[i].source);
    }
  }
  pausedBySuspend_.fill(false);
  if (avPlayer_) avPlayer_->play();
  alGetError();
}

void SoundMgr::teardownOpenAL() {
  avPlayer_.reset();
  if (newContext_ != nullptr) {
    for (SoundChannel& channel : channels_) {
      alDeleteSources(1, &channel.source);
      channel = SoundChannel{};
    }
    if (alcGetCurrentContext() == newContext_) alcMakeContextCurrent(nullptr);
    alcDestroyContext(newContext_);
  }
  if (newDevice_ != nullptr) alcCloseDevice(newDevice_);
  newContext_ = nullptr;
  newDevice_ = nullptr;
  alGetError();
}

// --- Music ----------------------------------------------------------------------

void SoundMgr::playWithAVPlayerLooped(const std::string& fileName, bool looped) {
  const std::string path = ResourceMgr::resourceFolder() + "/" + fileName;
  avPlayer_.reset();
  auto player = std::make_unique<MusicPlayer>(path, looped ? -1 : 0);
  if (!player->ready()) return;
  avPlayer_ = std::move(player);
  avPlayer_->prepareToPlay();
  avPlayer_->play();
}

void SoundMgr::stopAVPlayer() {
  if (avPlayer_) avPlayer_->stop();
  avPlayer_.reset();
}

bool SoundMgr::isAVPlayerPlaying() const { return avPlayer_ && avPlayer_->isPlaying(); }

// --- Freed sounds -------------------------------------------------------------------

void SoundMgr::detachBufferFromChannels(ALuint buffer) {
  std::lock_guard<std::mutex> lock(managersMutex);
  for (SoundMgr* manager : liveManagers()) manager->detachBuffer(buffer);
}

bool SoundMgr::hasOutput() {
  std::lock_guard<std::mutex> lock(managersMutex);
  for (SoundMgr* manager : liveManagers()) {
    if (manager->newContext_ != nullptr) return true;
  }
  return false;
}

void SoundMgr::detachBuffer(ALuint buffer) {
  // Buffer names belong to a device: only the current context's sources can hold this one.
  if (newContext_ == nullptr || alcGetCurrentContext() != newContext_) return;
  for (SoundChannel& channel : channels_) {
    if (buffer == 0 || channel.buffer != buffer) continue;
    alSourceStop(channel.source);
    alSourcei(channel.source, AL_BUFFER, 0);
    channel.buffer = 0;
    channel.playing = false;
  }
  alGetError();
}
