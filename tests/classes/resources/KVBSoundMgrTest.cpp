/*
 * Tests the game's sound calls against a launched application, by looking at which channels play
 * afterwards. KVBSoundMgr's static calls work on the application's shared managers, so each test
 * begins with launch, which also loads the sounds it needs. The tests then set the sound and music
 * switches in the preferences, make a call and read the channels, or the AV player for streamed
 * music.
 */
#include "classes/resources/KVBSoundMgr.h"

#include <gtest/gtest.h>

#include "classes/app/GameSoundApp.h"
#include "classes/resources/GameResourcesFixture.h"
#include "classes/resources/KVBResourceMgr.h"
#include "tillerkit/app/LaunchedApp.h"
#include "tillerkit/core/Preferences.h"

namespace {

class KVBSoundMgrTest : public ::testing::Test {
protected:
  void launch(const char* device) {
    app = std::make_unique<LaunchedApp>(device, create<GameSoundApp>());
    ASSERT_TRUE(app->ready()) << app->error();
    ResourceMgr* resources = Application::sharedResourceMgr();
    const int sounds[] = {54, 55, KVBSoundMgr::MENU_MUSIC, 53, RESOURCE_PACK_END};
    resources->initLoading();
    resources->loadPack(sounds);
    resources->loadImmediately();
  }
  void TearDown() override { app.reset(); }

  static SoundMgr& sounds() { return *Application::sharedSoundMgr(); }
  // Starts at 1 because channel 0 belongs to the music.
  static int playingEffectChannels() {
    int playing = 0;
    for (int channel = 1; channel < SoundMgr::kChannelCount; ++channel) {
      playing += sounds().isChannelPlaying(channel) ? 1 : 0;
    }
    return playing;
  }
  // Can be changed in mid-test: the next play call goes by the new values.
  static void switches(bool sound, bool music) {
    Preferences::sharedSetBooleanForKey(sound, "SOUND_ON");
    Preferences::sharedSetBooleanForKey(music, "MUSIC_ON");
  }

  // Declared before app, so the folder is set before the launch and stays set until the
  // application is gone.
  GeneratedResources resources;
  std::unique_ptr<LaunchedApp> app;
};

TEST_F(KVBSoundMgrTest, EffectsPlayOnlyWithTheSoundSwitchOn) {
  launch("phone");
  switches(false, true);
  KVBSoundMgr::sharedPlaySound(54);
  KVBSoundMgr::sharedPlaySoundLooped(55);
  EXPECT_EQ(playingEffectChannels(), 0);
  switches(true, false);
  KVBSoundMgr::sharedPlaySound(54);
  KVBSoundMgr::sharedPlaySoundLooped(55);
  // One plain and one looped sound, each in a channel of its own. The music switch is off here,
  // which shows that effects do not depend on it.
  EXPECT_EQ(playingEffectChannels(), 2);
  EXPECT_FALSE(sounds().isChannelPlaying(0)) << "channel 0 is the music's";
  KVBSoundMgr::stopAll();
  EXPECT_EQ(playingEffectChannels(), 0);
}

TEST_F(KVBSoundMgrTest, StoppingTheSoundsSparesChannelFifteen) {
  launch("phone");
  // Played directly on the sound manager, past the switches, and looped so that neither sound ends
  // by itself before the checks.
  sounds().playSoundAtChannelLooped(54, 15, true);
  sounds().playSoundAtChannelLooped(55, 3, true);
  KVBSoundMgr::stopSounds();
  EXPECT_TRUE(sounds().isChannelPlaying(15));
  EXPECT_FALSE(sounds().isChannelPlaying(3));
}

TEST_F(KVBSoundMgrTest, MusicPlaysInChannelZeroOnlyWithTheMusicSwitchOn) {
  launch("phone");
  // The two switches are set opposite to each other both times, so that the result can come from
  // the music switch alone.
  switches(true, false);
  KVBSoundMgr::playMusic(KVBSoundMgr::MENU_MUSIC);
  EXPECT_FALSE(sounds().isChannelPlaying(0));
  switches(false, true);
  KVBSoundMgr::playMusic(KVBSoundMgr::MENU_MUSIC);
  EXPECT_TRUE(sounds().isChannelPlaying(0));
  EXPECT_FALSE(sounds().isAVPlayerPlaying());
  KVBSoundMgr::stopMusic();
  EXPECT_FALSE(sounds().isChannelPlaying(0));
}

TEST_F(KVBSoundMgrTest, RetinaDevicesStreamTheMusicFromItsFile) {
  launch("retina");
  switches(false, false);
  KVBSoundMgr::playMusic(KVBSoundMgr::GAME_MUSIC);
  EXPECT_FALSE(sounds().isAVPlayerPlaying());
  switches(false, true);
  KVBSoundMgr::playMusic(KVBSoundMgr::GAME_MUSIC);
  EXPECT_TRUE(sounds().isAVPlayerPlaying());
  EXPECT_FALSE(sounds().isChannelPlaying(0));
  KVBSoundMgr::stopMusic();
  EXPECT_FALSE(sounds().isAVPlayerPlaying());
}

// The class operations of the resource manager reach the application's.
TEST_F(KVBSoundMgrTest, TheSharedStringsNeverComeBackEmpty) {
  launch("phone");
  // A string's id carries its resource in the upper 16 bits and its number within it in the lower
  // ones, so strings | 30 is string 30. Number 1 comes back as "placeholder", not as an empty
  // text.
  const StringID strings = KVBResourceMgr::STRINGS_RESOURCE_ID << 16;
  EXPECT_EQ(KVBResourceMgr::sharedGetString(strings | 30), "Loading...");
  EXPECT_EQ(KVBResourceMgr::sharedGetString(strings | 1), "placeholder");
  EXPECT_EQ(KVBResourceMgr::sharedGetResource(54),
            Application::sharedResourceMgr()->getResource(54));
}

}  // namespace
