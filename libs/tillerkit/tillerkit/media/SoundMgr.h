#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <memory>
#include <string>

#include "tillerkit/base/FrameworkTypes.h"
#include "tillerkit/base/Object.h"
#include "tillerkit/media/AudioOutput.h"
#include "tillerkit/media/SoundChannel.h"

class MusicPlayer;
class OALSound;
class ResourceMgr;

// Plays the game's sound effects on 16 OpenAL sources ("channels") and its
// music through a streaming music player. Effects are sound resources
// (OALSound) of the resource manager, played by resource id:
//
//   sounds.playSound(id);                        // any channel
//   sounds.playSoundInChannelFromTo(id, 1, 15);  // a range of channels
//   sounds.playWithAVPlayerLooped("menu_music.caf", true);
//
// A sound keeps the channel it was first given, so a repeated effect
// restarts instead of piling up; new sounds take empty channels first, then
// idle ones; a range where every channel is busy refuses the sound.
// Channels stay bound to the last buffer given to them; a sound that is freed
// takes itself off every channel first.
//
// Main thread only (music is streamed by its own worker). There is no audio
// session on this platform: it never fails, no other audio is reported
// playing, and vibrate does nothing.
class SoundMgr : public Object {
 public:
  static constexpr int kChannelCount = 16;

  // Opens the default output device. Effects are looked up in `resources`
  // (not owned; it outlives the manager).
  explicit SoundMgr(ResourceMgr* resources);
  // Plays into the given device instead (a loopback device in tests).
  SoundMgr(ResourceMgr* resources, AudioOutput output);
  ~SoundMgr() override;

  // --- Life cycle ---
  void initOpenAL();
  void initSources();
  // Pauses the channels that play; the OpenAL context stays current, so
  // sounds can still be loaded. resume() plays them again, and the music.
  void suspend();
  void resume();
  void teardownOpenAL();
  bool isExternalAudioPlaying() const { return false; }
  bool isSoundError() const { return isSoundError_; }

  // --- Effects (ids of sound resources; channels 0 to 15) ---
  void playSound(int id);
  void playSoundLooped(int id, bool looped);
  void playSoundInChannelFromTo(int id, int from, int to);
  void playSoundInChannelFromToLooped(int id, int from, int to, bool looped);
  void playSoundAtChannelLooped(int id, int channel, bool looped);
  // Plays only when the channel's source is not playing.
  void playLowPrioritySoundAtChannelLooped(int id, int channel, bool looped);
  void playChannel(int channel);
  // Stops the lowest channel holding the sound's buffer, only that one.
  void stopSound(int id);
  // Stops the channel; its buffer stays bound.
  void stopChannel(int channel);
  void pauseChannel(int channel);
  void unpauseChannel(int channel);
  // Pauses every playing channel and stops the music (which keeps its place).
  void pause();
  void unpause();
  void stopAllSounds();
  bool isChannelPlaying(int channel) const;
  bool isChannelPaused(int channel) const;
  void setVolumeForChannel(float volume, int channel);
  void vibrate() {}

  // --- Music ---
  // Plays the file `fileName` of the resource folder, for ever when looped,
  // else once; replaces the music playing before.
  void playWithAVPlayerLooped(const std::string& fileName, bool looped);
  void stopAVPlayer();
  bool isAVPlayerPlaying() const;
  // The music player, or null.
  MusicPlayer* avPlayer() const { return avPlayer_.get(); }

  // --- Inspection ---
  // Channel `channel` (0 to 15; another value is reported and gives channel 0).
  const SoundChannel& channelAt(int channel) const;
  ALCdevice* device() const { return newDevice_; }
  ResourceMgr* resourceMgr() const { return resources_; }

  // Unbinds `buffer` from every channel of every manager that holds it
  // (stopping those channels), so that the buffer can be deleted.
  static void detachBufferFromChannels(ALuint buffer);
  // Whether a live manager has a sound output (a device and its context);
  // none when no device could be opened: sound is off.
  static bool hasOutput();

private:
  // The sound resource of that id, reported when missing.
  Ref<OALSound> soundResource(int id) const;
  // The channel of the range to bind the sound to; -1 when it was restarted
  // on its own channel or refused.
  int chooseChannel(const OALSound& sound, int from, int to);
  void bindAndPlay(const OALSound& sound, int channel);
  void detachBuffer(ALuint buffer);
  bool checkChannel(int channel) const;
  ALint sourceState(int channel) const;

  ALCcontext* newContext_ = nullptr;
  ALCdevice* newDevice_ = nullptr;
  std::array<SoundChannel, kChannelCount> channels_{};
  // The channels that suspend() paused, which resume() plays again.
  std::array<bool, kChannelCount> pausedBySuspend_{};
  Vector sourcePos{0, -70};
  Vector listenerPos{0, 0};
  float listenerRotation = 0;
  bool isSoundError_ = false;
  std::unique_ptr<MusicPlayer> avPlayer_;
  ResourceMgr* resources_;
  AudioOutput output_;
};
