#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Videoplayer/PlaybackDelegate.h"
#include "Videoplayer/Video.h"
#include "tillerkit/base/Object.h"
#include "tillerkit/media/MovieMgr.h"

// The full-screen player of the cartoons: plays a queue of videos one at a
// time, over and over, through the framework's movie manager, and tells its
// playback delegate when each video starts and ends (with the fraction
// watched). A touch on the movie is the close button: it ends the video and
// closes the screen; a queue of one video closes the screen when its video
// ends. Main thread only.
//
// A video that cannot be played (no source, a source that is neither https
// nor a shipped movie, a movie that does not open) is passed over; when no
// video of the queue plays, the screen closes.
class VideoPlayerView : public Object, public MovieMgrDelegate {
public:
  // Plays through `movies` (the application's movie manager when null).
  VideoPlayerView(PlaybackDelegate* delegate, MovieMgr* movies);
  ~VideoPlayerView() override;
  static Ref<VideoPlayerView> createWithPlaybackDelegate(PlaybackDelegate* delegate,
                                                         MovieMgr* movies = nullptr);

  // Plays the list as a looping queue from its first video.
  void playLooped(const std::vector<Ref<Video>>& videos);
  // Ends playback and closes the screen; the delegate hears onViewClosed.
  void close();
  // Stops the movie without a word to anybody (the owner goes away).
  void stop();
  // Fraction of the current video played; 0 while its length is unknown.
  float percentProgress() const;
  // The 64-bit "videoId" of the URL's query: the first part "videoId=N";
  // 0 without one.
  static std::int64_t getVideoIdFromUrl(const std::string& url);

  void moviePlaybackStarted(const std::string& url) override;
  void moviePlaybackFinished(const std::string& url) override;

  const std::vector<Ref<Video>>& videoQueue() const { return videoQueue_; }
  Video* currentVideo() const { return current_.get(); }
  std::int64_t currentVideoId() const { return currentVideoId_; }
  bool isOpen() const { return open_; }

  PlaybackDelegate* playbackDelegate;  // not owned

private:
  void playVideoFromQueue();
  void playVideo(Video* video);
  void videoEnded();
  void reportEnd();
  double now() const;

  Ref<MovieMgr> movies_;  // kept: the application may let go of it first
  std::vector<Ref<Video>> videoQueue_;
  Ref<Video> current_;
  double startedAt_ = 0;
  float currentDuration_ = 0;  // seconds; 0 until the video has ended once
  double currentProgress_ = 0;
  std::int64_t currentVideoId_ = 0;
  bool started_ = false;      // the current video plays
  bool endReported_ = false;  // its end was told
  int failedInARow_ = 0;
  bool open_ = true;
};
