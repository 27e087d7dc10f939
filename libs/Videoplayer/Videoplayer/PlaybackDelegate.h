#pragma once

#include <cstdint>

// What the player screen tells its owner about playback, on the main thread.
class PlaybackDelegate {
public:
  virtual ~PlaybackDelegate() = default;
  virtual void onViewOpened() = 0;
  virtual void onViewClosed() = 0;
  virtual void onVideoStarted(std::int64_t videoId) = 0;
  // progress: the fraction of the video watched, 0 to 1.
  virtual void onVideoEndedWithProgress(std::int64_t videoId, float progress) = 0;
};

// What the player screen tells its owner about ads.
class PlaybackAdDelegate {
public:
  virtual ~PlaybackAdDelegate() = default;
  virtual void onAdShown() = 0;
  virtual bool shouldShowAd() = 0;
};
