#pragma once

#include "tillerkit/media/SoundMgr.h"

// The game's sound manager: class operations that play the game's effects
// and music on the application's shared sound manager, respecting the
// player's switches (the boolean preferences "SOUND_ON" and "MUSIC_ON").
// Effects use channels 1 to 15; music plays in channel 0 from the loaded
// music resource, or on retina devices streams from its file.
//
// The application makes it through its factory:
//   Ref<SoundMgr> GameApp::createSoundMgr() {
//     return create<KVBSoundMgr>(Application::sharedResourceMgr(), soundOutput());
//   }
// Every class operation does nothing (after a report) while there is no
// shared sound manager.
class KVBSoundMgr : public SoundMgr {
public:
  // The two music resources.
  static constexpr int MENU_MUSIC = 388;
  static constexpr int GAME_MUSIC = 389;

  using SoundMgr::SoundMgr;

  static void sharedPlaySound(int id);
  static void sharedPlaySoundLooped(int id);
  // MENU_MUSIC or GAME_MUSIC, looped, unless music already plays.
  static void playMusic(int id);
  // Stops channels 1 to 14; channel 15 keeps playing.
  static void stopSounds();
  static void sharedStopSound(int id);
  static void stopAll();
  static void stopMusic();
  static void sharedPause();
  static void sharedUnpause();
};
