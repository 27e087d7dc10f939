// The sound manager's channels, on a loopback device: time passes only when
// the test renders, so "playing" means the same thing on every run.
#include "tillerkit/media/SoundMgr.h"

#include <gtest/gtest.h>

#include <AL/alext.h>

#include "MediaFixtures.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/media/MusicPlayer.h"
#include "tillerkit/media/PendingAudioOutput.h"

namespace {

constexpr int kSounds = 17;

class SoundChannels : public LoopbackSoundTest {
 protected:
  void SetUp() override {
    LoopbackSoundTest::SetUp();
    // Seventeen different sounds (rows of the same file load apart).
    loadSounds(std::vector<const char*>(kSounds, "sample_tap.caf"));
  }

  ALuint bufferOf(int id) { return sound(id)->buffer(); }
};

TEST_F(SoundChannels, ARepeatedSoundRestartsOnItsOwnChannel) {
  sounds->playSound(0);
  render(0.05);
  EXPECT_GT(sourceInt(0, AL_SAMPLE_OFFSET), 0);
  sounds->playSound(0);
  EXPECT_EQ(sourceInt(0, AL_SAMPLE_OFFSET), 0);
  EXPECT_TRUE(sounds->isChannelPlaying(0));
  EXPECT_EQ(sounds->channelAt(1).buffer, 0u);
}

TEST_F(SoundChannels, EmptyChannelsFirstThenIdleOnesAndAFullRangeRefuses) {
  sounds->playSound(0);
  sounds->playSound(1);
  sounds->stopChannel(0);
  sounds->playSound(2);  // channel 2 is empty: it goes before idle channel 0
  EXPECT_EQ(sounds->channelAt(2).buffer, bufferOf(2));
  for (int id = 3; id < 16; ++id) sounds->playSound(id);
  for (int c = 1; c < 16; ++c) EXPECT_EQ(sounds->channelAt(c).buffer, bufferOf(c)) << c;
  sounds->playSound(16);  // every channel holds a sound: the idle one takes it
  EXPECT_EQ(sounds->channelAt(0).buffer, bufferOf(16));

  AssertionCapture reports;
  sounds->playSound(0);  // no longer bound anywhere, and all sixteen play
  EXPECT_EQ(reports.messages(),
            std::vector<std::string>{"Too many sounds are playing simultaneosly"});
  EXPECT_EQ(sounds->channelAt(0).buffer, bufferOf(16));

  render(0.2);  // every sound has played to its end
  sounds->playSound(0);
  EXPECT_EQ(sounds->channelAt(0).buffer, bufferOf(0));
  EXPECT_TRUE(sounds->isChannelPlaying(0));
}

TEST_F(SoundChannels, ARangeKeepsItsSoundsInsideIt) {
  sounds->playSoundInChannelFromTo(4, 1, 15);
  sounds->playSoundInChannelFromToLooped(5, 1, 15, true);
  EXPECT_EQ(sounds->channelAt(1).buffer, bufferOf(4));
  EXPECT_EQ(sounds->channelAt(2).buffer, bufferOf(5));
  EXPECT_EQ(sourceInt(2, AL_LOOPING), AL_TRUE);
  render(0.5);
  EXPECT_FALSE(sounds->isChannelPlaying(1));
  EXPECT_TRUE(sounds->isChannelPlaying(2));
  sounds->playSoundInChannelFromTo(6, 5, 4);  // an empty range plays nothing
  EXPECT_EQ(sounds->channelAt(3).buffer, 0u);
}

TEST_F(SoundChannels, StopSoundStopsOnlyTheLowestChannelHoldingIt) {
  sounds->playSoundAtChannelLooped(5, 8, true);
  sounds->playSoundAtChannelLooped(5, 3, true);
  sounds->stopSound(5);
  EXPECT_FALSE(sounds->isChannelPlaying(3));
  EXPECT_TRUE(sounds->isChannelPlaying(8));
  EXPECT_EQ(sounds->channelAt(3).buffer, bufferOf(5));  // stopping keeps the binding
}

TEST_F(SoundChannels, AFreedSoundLeavesEveryChannelFirst) {
  sounds->playSoundAtChannelLooped(7, 2, true);
  sounds->playSoundAtChannelLooped(7, 6, true);
  const ALuint buffer = bufferOf(7);
  resources.freeResource(7);
  for (int c : {2, 6}) {
    EXPECT_EQ(sounds->channelAt(c).buffer, 0u) << c;
    EXPECT_EQ(sourceInt(c, AL_BUFFER), 0) << c;
    EXPECT_FALSE(sounds->isChannelPlaying(c)) << c;
  }
  EXPECT_FALSE(alIsBuffer(buffer));
}

TEST_F(SoundChannels, PauseHoldsWhatPlaysAndUnpauseGoesOn) {
  sounds->playSoundLooped(1, true);
  sounds->playSoundInChannelFromTo(2, 5, 5);
  sounds->pause();
  EXPECT_TRUE(sounds->isChannelPaused(0));
  EXPECT_TRUE(sounds->isChannelPaused(5));
  EXPECT_LT(loudness(render(0.05)), 1e-4);
  sounds->unpause();
  EXPECT_TRUE(sounds->isChannelPlaying(0));
  EXPECT_GT(loudness(render(0.05)), 0.01);
  sounds->stopAllSounds();
  EXPECT_FALSE(sounds->isChannelPlaying(0));
  EXPECT_FALSE(sounds->channelAt(0).playing);
}

// The start-up screen loads its sounds in the background while the game may
// be inactive: they get buffers, and what played goes on at resume.
TEST_F(SoundChannels, SoundsLoadedWhileSuspendedGetBuffersAndPlayAfterResume) {
  sounds->playSoundLooped(1, true);
  sounds->suspend();
  EXPECT_TRUE(sounds->isChannelPaused(0));
  EXPECT_LT(loudness(render(0.05)), 1e-4);
  table.push_back({"sample_tap.caf", RESOURCE_TYPE_SOUND, nullptr});
  resources.setResList(table.data(), static_cast<int>(table.size()));
  ASSERT_TRUE(resources.loadResource(kSounds));
  EXPECT_NE(bufferOf(kSounds), 0u);
  sounds->resume();
  EXPECT_TRUE(sounds->isChannelPlaying(0));
  sounds->stopAllSounds();
  sounds->playSound(kSounds);
  EXPECT_GT(loudness(render(0.05)), 0.01);
}

TEST_F(SoundChannels, ASoundWithoutABufferFailsItsRowAndIsReported) {
  ALCcontext* context = alcGetCurrentContext();
  alcMakeContextCurrent(nullptr);
  table.push_back({"sample_tap.caf", RESOURCE_TYPE_SOUND, nullptr});
  resources.setResList(table.data(), static_cast<int>(table.size()));
  AssertionCapture reports;
  EXPECT_FALSE(resources.loadResource(kSounds));
  EXPECT_GE(reports.count(), 1);
  alcMakeContextCurrent(context);
}

TEST_F(SoundChannels, MissingSoundsAndChannelsAreReportedAndChangeNothing) {
  resources.freeResource(3);
  AssertionCapture reports;
  sounds->playSound(3);
  sounds->stopSound(3);
  sounds->stopChannel(16);
  sounds->setVolumeForChannel(0.5f, -1);
  EXPECT_EQ(reports.count(), 4);
  for (int c = 0; c < SoundMgr::kChannelCount; ++c) EXPECT_EQ(sounds->channelAt(c).buffer, 0u);
}

// --- Music ---------------------------------------------------------------------------

class Music : public LoopbackSoundTest {
 protected:
  // Renders `seconds` in short steps, streaming between them as the worker would.
  double playFor(MusicPlayer& player, double seconds) {
    double last = 0;
    for (double t = 0; t < seconds; t += 0.05) {
      player.service();
      last = loudness(render(0.05));
    }
    return last;
  }
};

TEST_F(Music, ALoopPlaysOnPastTheEndOfItsFile) {
  MusicPlayer player(generatedResource("sample_music.caf"), -1, MusicPlayer::Streaming::Manual);
  ASSERT_TRUE(player.ready());
  player.prepareToPlay();
  player.play();
  EXPECT_GT(playFor(player, 4.5), 0.01);  // the file lasts 2 s
  EXPECT_TRUE(player.isPlaying());
}

TEST_F(Music, PlayedOnceItEndsAndFallsSilent) {
  MusicPlayer player(generatedResource("sample_music.caf"), 0, MusicPlayer::Streaming::Manual);
  player.play();
  EXPECT_GT(playFor(player, 1.0), 0.01);
  EXPECT_TRUE(player.isPlaying());
  EXPECT_LT(playFor(player, 1.5), 1e-4);
  EXPECT_FALSE(player.isPlaying());
  player.play();  // from the start again
  EXPECT_GT(playFor(player, 0.5), 0.01);
}

TEST_F(Music, StopHoldsThePlaceAndPlayGoesOn) {
  MusicPlayer player(generatedResource("sample_music.caf"), 0, MusicPlayer::Streaming::Manual);
  player.play();
  playFor(player, 0.5);
  ALint offset = 0;
  alGetSourcei(player.source(), AL_SAMPLE_OFFSET, &offset);
  player.stop();
  EXPECT_FALSE(player.isPlaying());
  EXPECT_LT(playFor(player, 0.3), 1e-4);
  ALint held = 0;
  alGetSourcei(player.source(), AL_SAMPLE_OFFSET, &held);
  EXPECT_EQ(held, offset);
  player.play();
  EXPECT_GT(playFor(player, 0.2), 0.01);
}

// The manager's own player streams on its worker thread.
TEST_F(Music, TheManagerStartsStopsAndReplacesItsMusic) {
  sounds->playWithAVPlayerLooped("sample_music.caf", true);
  EXPECT_TRUE(sounds->isAVPlayerPlaying());
  sounds->pause();
  EXPECT_FALSE(sounds->isAVPlayerPlaying());
  sounds->unpause();
  EXPECT_TRUE(sounds->isAVPlayerPlaying());
  sounds->stopAVPlayer();
  EXPECT_FALSE(sounds->isAVPlayerPlaying());
  EXPECT_EQ(sounds->avPlayer(), nullptr);
  sounds->playWithAVPlayerLooped("no_such_music.caf", false);
  EXPECT_FALSE(sounds->isAVPlayerPlaying());
}

// The default output opened on its own thread (the null driver under ctest)
// is handed over once, and the manager plays on that device and context.
TEST(SoundOutputAhead, TheOpenedOutputIsTakenOnceAndTheManagersOwn) {
  PendingAudioOutput pending;
  AudioOutput output = pending.take();
  ASSERT_NE(output.device, nullptr);
  ASSERT_NE(output.context, nullptr);
  const AudioOutput again = pending.take();
  EXPECT_EQ(again.device, nullptr);
  EXPECT_FALSE(again.defaultMissing);

  ALCdevice* device = output.device;
  ALCcontext* context = output.context;
  // No room for effect sends, which no sound uses.
  ALCint sends = -1;
  alcGetIntegerv(device, ALC_MAX_AUXILIARY_SENDS, 1, &sends);
  EXPECT_EQ(sends, 0);
  Ref<SoundMgr> sounds = create<SoundMgr>(nullptr, std::move(output));
  EXPECT_EQ(sounds->device(), device);
  EXPECT_EQ(alcGetCurrentContext(), context);
  EXPECT_TRUE(SoundMgr::hasOutput());
}

// A default device that could not be opened ahead is not tried again: sound
// is off, as when the manager tries it itself.
TEST(SoundOutputAhead, AMissingDefaultLeavesSoundOff) {
  AudioOutput missing;
  missing.defaultMissing = true;
  Ref<SoundMgr> sounds = create<SoundMgr>(nullptr, std::move(missing));
  EXPECT_EQ(sounds->device(), nullptr);
  EXPECT_FALSE(SoundMgr::hasOutput());
}

}  // namespace
