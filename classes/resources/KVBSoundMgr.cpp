/*
 * Plays and stops sounds by forwarding static calls to the application's shared sound manager,
 * which each call looks up again. The play calls also read the player's switch each time, while
 * the stop and pause calls ignore the switches. Music takes one of two routes, the streaming
 * player or channel 0, and IS_RETINA picks the route both when starting and when stopping.
 */
#include "classes/resources/KVBSoundMgr.h"

#include "tillerkit/app/Application.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/core/Preferences.h"

namespace {

// The range asked for effects starts at 1, so stopSounds can silence effects without cutting off
// music in channel 0.
constexpr int kMusicChannel = 0;
constexpr int kFirstEffectChannel = 1;
constexpr int kLastEffectChannel = 15;

SoundMgr* shared() {
  SoundMgr* sounds = Application::sharedSoundMgr();
  if (sounds == nullptr) {
    reportAssertion();
  }
  return sounds;
}

bool soundOn() { return Preferences::sharedGetBooleanForKey("SOUND_ON"); }

// The music file a retina device streams, or null for another id.
const char* musicFile(int id) {
  switch (id) {
    case KVBSoundMgr::MENU_MUSIC: return "menu_music.caf";
    case KVBSoundMgr::GAME_MUSIC: return "game_music.caf";
    default: return nullptr;
  }
}

}  // namespace

void KVBSoundMgr::sharedPlaySound(int id) {
  SoundMgr* sounds = shared();
  if (sounds != nullptr && soundOn()) {
    sounds->playSoundInChannelFromTo(id, kFirstEffectChannel, kLastEffectChannel);
  }
}

void KVBSoundMgr::sharedPlaySoundLooped(int id) {
  SoundMgr* sounds = shared();
  if (sounds != nullptr && soundOn()) {
    sounds->playSoundInChannelFromToLooped(id, kFirstEffectChannel, kLastEffectChannel, true);
  }
}

void KVBSoundMgr::playMusic(int id) {
  SoundMgr* sounds = shared();
  if (sounds == nullptr || !Preferences::sharedGetBooleanForKey("MUSIC_ON")) {
    return;
  }
  // Checked before either route is tried, so the game's music does not start over audio from
  // outside the game.
  if (sounds->isExternalAudioPlaying()) {
    return;
  }
  if (IS_RETINA) {
    const char* file = musicFile(id);
    // Streaming needs a file name, so an id other than the two music ids is reported here; the
    // channel route passes the id on as it is.
    if (file == nullptr) {
      reportAssertion("No music file for sound " + std::to_string(id));
    } else if (!sounds->isAVPlayerPlaying()) {
      sounds->playWithAVPlayerLooped(file, true);
    }
  } else if (!sounds->isChannelPlaying(kMusicChannel)) {
    sounds->playSoundAtChannelLooped(id, kMusicChannel, true);
  }
}

void KVBSoundMgr::stopSounds() {
  SoundMgr* sounds = shared();
  for (int channel = 1; sounds != nullptr && channel <= 14; ++channel) {
    sounds->stopChannel(channel);
  }
}

void KVBSoundMgr::sharedStopSound(int id) {
  if (SoundMgr* sounds = shared()) {
    sounds->stopSound(id);
  }
}

void KVBSoundMgr::stopAll() {
  if (SoundMgr* sounds = shared()) {
    sounds->stopAllSounds();
  }
}

void KVBSoundMgr::stopMusic() {
  SoundMgr* sounds = shared();
  if (sounds == nullptr) {
    return;
  }
  // Must test the same flag as playMusic, or the stop would go to the route that is not playing.
  if (IS_RETINA) {
    sounds->stopAVPlayer();
  } else {
    sounds->stopChannel(kMusicChannel);
  }
}

void KVBSoundMgr::sharedPause() {
  if (SoundMgr* sounds = shared()) {
    sounds->pause();
  }
}

void KVBSoundMgr::sharedUnpause() {
  if (SoundMgr* sounds = shared()) {
    sounds->unpause();
  }
}
