// Sound effects: choosing, starting and stopping the sound manager's channels.
#include <string>

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/media/MusicPlayer.h"
#include "tillerkit/media/OALSound.h"
#include "tillerkit/media/SoundMgr.h"

namespace {

// Lies outside the range of channels, so the caller can tell "nothing left to do" from a channel
// to bind.
constexpr int kRestartedOrRefused = -1;

}  // namespace

// A missing sound is reported here, so callers simply return on null.
Ref<OALSound> SoundMgr::soundResource(int id) const {
  Ref<OALSound> sound =
      resources_ != nullptr ? refCast<OALSound>(resources_->getResource(id)) : nullptr;
  if (!sound) reportAssertion("Sound resource " + std::to_string(id) + " is not loaded");
  return sound;
}

bool SoundMgr::checkChannel(int channel) const {
  if (channel >= 0 && channel < kChannelCount) return true;
  reportAssertion("Assert");
  return false;
}

// A channel out of range reads as AL_INITIAL, neither playing nor paused, so pauseChannel() and
// unpauseChannel() leave it alone.
ALint SoundMgr::sourceState(int channel) const {
  ALint state = AL_INITIAL;
  if (checkChannel(channel)) alGetSourcei(channels_[channel].source, AL_SOURCE_STATE, &state);
  return state;
}

const SoundChannel& SoundMgr::channelAt(int channel) const {
  return channels_[checkChannel(channel) ? channel : 0];
}

// --- Playing ----------------------------------------------------------------------

void SoundMgr::playSound(int id) { playSoundInChannelFromTo(id, 0, kChannelCount - 1); }

void SoundMgr::playSoundLooped(int id, bool looped) {
  playSoundInChannelFromToLooped(id, 0, kChannelCount - 1, looped);
}

// The flag travels on the sound resource, where bindAndPlay() reads it; playSound() does not reset
// it.
void SoundMgr::playSoundInChannelFromToLooped(int id, int from, int to, bool looped) {
  Ref<OALSound> sound = soundResource(id);
  if (!sound) return;
  sound->looped = looped;
  playSoundInChannelFromTo(id, from, to);
}

void SoundMgr::playSoundInChannelFromTo(int id, int from, int to) {
  if (isSoundError_) return;
  Ref<OALSound> sound = soundResource(id);
  // A sound without a buffer has nothing to play (its load was reported).
  if (!sound || sound->buffer() == 0 || from > to) return;
  if (!checkChannel(from) || !checkChannel(to)) return;
  const int channel = chooseChannel(*sound, from, to);
  if (channel != kRestartedOrRefused) bindAndPlay(*sound, channel);
}

// Expects a checked range with from <= to. The first pass looks for the sound up to the first
// empty channel; the second takes the lowest channel that is not playing. For the range 1 to 15
// with other sounds on 1 and 2 and nothing on 3, it returns 3; with all 15 bound and only 6
// silent, it returns 6.
int SoundMgr::chooseChannel(const OALSound& sound, int from, int to) {
  int last = from;
  for (int c = from; c <= to; ++c) {
    last = c;
    if (sound.stayOnChannel && channels_[c].buffer == sound.buffer()) {
      // alSourcePlay would resume a paused source where it stood; stopping first makes it start
      // from the beginning.
      alSourceStop(channels_[c].source);
      playChannel(c);
      return kRestartedOrRefused;
    }
    if (channels_[c].buffer == 0) break;
  }
  // The loop ended on an empty channel or at the end of the range; only the first case leaves no
  // buffer here.
  if (channels_[last].buffer == 0) return last;
  for (int c = from; c <= to; ++c) {
    if (!isChannelPlaying(c)) {
      // A paused channel counts as not playing, and OpenAL refuses a new buffer on a paused
      // source.
      alSourceStop(channels_[c].source);
      return c;
    }
  }
  reportAssertion("Too many sounds are playing simultaneosly");
  return kRestartedOrRefused;
}

// The source must be stopped or never started. `buffer` has to mirror AL_BUFFER, because
// chooseChannel() and stopSound() find sounds by it.
void SoundMgr::bindAndPlay(const OALSound& sound, int channel) {
  SoundChannel& ch = channels_[channel];
  ch.buffer = sound.buffer();
  alSourcei(ch.source, AL_BUFFER, static_cast<ALint>(sound.buffer()));
  alSourcei(ch.source, AL_LOOPING, sound.looped ? AL_TRUE : AL_FALSE);
  playChannel(channel);
}

void SoundMgr::playSoundAtChannelLooped(int id, int channel, bool looped) {
  if (isSoundError_ || !checkChannel(channel)) return;
  Ref<OALSound> sound = soundResource(id);
  if (!sound || sound->buffer() == 0) return;
  sound->looped = looped;
  SoundChannel& ch = channels_[channel];
  // Stopping allows the buffer to be exchanged and makes the same sound start over.
  if (ch.buffer != 0) alSourceStop(ch.source);
  if (ch.buffer != sound->buffer()) {
    ch.buffer = sound->buffer();
    alSourcei(ch.source, AL_BUFFER, static_cast<ALint>(sound->buffer()));
  }
  alSourcei(ch.source, AL_LOOPING, looped ? AL_TRUE : AL_FALSE);
  playChannel(channel);
}

void SoundMgr::playLowPrioritySoundAtChannelLooped(int id, int channel, bool looped) {
  if (checkChannel(channel) && !isChannelPlaying(channel))
    playSoundAtChannelLooped(id, channel, looped);
}

void SoundMgr::playChannel(int channel) {
  if (!checkChannel(channel)) return;
  alSourcePlay(channels_[channel].source);
  // Takes the error off OpenAL's flag, so that a later check does not read it as its own.
  alGetError();
  // Records a start without a later stop: pausing, or reaching the sound's end, leaves it true.
  // The real state comes from sourceState().
  channels_[channel].playing = true;
}

// --- Stopping and pausing -------------------------------------------------------------

void SoundMgr::stopSound(int id) {
  if (isSoundError_) return;
  Ref<OALSound> sound = soundResource(id);
  // Buffer 0 marks an empty channel, so a sound without a buffer would match the first of those.
  if (!sound || sound->buffer() == 0) return;
  for (int c = 0; c < kChannelCount; ++c) {
    if (channels_[c].buffer == sound->buffer()) {
      stopChannel(c);
      return;
    }
  }
}

void SoundMgr::stopChannel(int channel) {
  if (!checkChannel(channel)) return;
  alSourceStop(channels_[channel].source);
  alGetError();
  channels_[channel].playing = false;
}

void SoundMgr::pauseChannel(int channel) {
  if (!isChannelPlaying(channel)) return;
  alSourcePause(channels_[channel].source);
  alGetError();
}

void SoundMgr::unpauseChannel(int channel) {
  // On a stopped source alSourcePlay would start the sound again from the beginning.
  if (!isChannelPaused(channel)) return;
  alSourcePlay(channels_[channel].source);
  alGetError();
}

void SoundMgr::pause() {
  for (int c = 0; c < kChannelCount; ++c) pauseChannel(c);
  if (avPlayer_) avPlayer_->stop();
}

void SoundMgr::unpause() {
  // Also resumes channels that pauseChannel() paused one by one.
  for (int c = 0; c < kChannelCount; ++c) unpauseChannel(c);
  if (avPlayer_) avPlayer_->play();
}

void SoundMgr::stopAllSounds() {
  for (SoundChannel& channel : channels_) {
    // Buffers stay bound, so a sound can be found again on its former channel.
    if (channel.buffer == 0) continue;
    alSourceStop(channel.source);
    channel.playing = false;
  }
  alGetError();
  stopAVPlayer();
}

bool SoundMgr::isChannelPlaying(int channel) const { return sourceState(channel) == AL_PLAYING; }

bool SoundMgr::isChannelPaused(int channel) const { return sourceState(channel) == AL_PAUSED; }

void SoundMgr::setVolumeForChannel(float volume, int channel) {
  if (!checkChannel(channel)) return;
  // The gain belongs to the channel, not to the sound: whatever is bound there next plays at it
  // too.
  channels_[channel].volume = volume;
  alSourcef(channels_[channel].source, AL_GAIN, volume);
  alGetError();
}
