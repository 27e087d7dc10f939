#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Videoplayer/PlaybackDelegate.h"
#include "Videoplayer/PlayerCloseButton.h"
#include "Videoplayer/PrerollAd.h"
#include "Videoplayer/Video.h"
#include "tillerkit/base/Object.h"
#include "tillerkit/media/MovieMgr.h"
#include "tillerkit/net/XMLDomLoader.h"

// The full-screen player of the cartoons: plays a queue of videos one at a
// time, over and over, through the framework's movie manager, and tells its
// playback delegate when each video starts and ends (with the fraction
// watched). Its close button, in the top-right corner, ends the video and
// closes the screen; a queue of one video closes the screen when its video
// ends. Main thread only.
//
// A video with an ad tag (its own, or one made for the configured ad server)
// is preceded by the pre-roll ad the tag brings (PrerollAd): the close
// button hides while an ad plays, a tap on the ad opens the advertiser's
// page and pauses the ad (the next tap resumes it), and ad starts and clicks
// are counted and logged. Without a tag, or when no ad comes, the video
// plays at once. The fraction watched is the time played over the length
// the movie player gives; a movie that ends was played whole.
//
// A video that cannot be played (no source, a source that is neither https
// nor a shipped movie, a movie that does not open) is passed over; when no
// video of the queue plays, the screen closes.
class VideoPlayerView : public Object,
                        public MovieMgrDelegate,
                        public MovieControls,
                        public XMLDomLoaderDelegate {
public:
  // What the ad client reports of an ad.
  enum class AdEventKind { Started, Clicked, Resumed, Completed };
  // The playback events the screen follows, as the player client's
  // lifecycle events (an ad event, the ad loader's answer, the content's
  // play and end, and the session's end).
  enum class Lifecycle { AdEvent, AdsLoaded, AdsFailed, Play, End, Terminate };

  static constexpr const char* kBannersPressedKey = "totalBannersPressed";
  // A larger ad answer is refused.
  static constexpr std::size_t kMaxAdReplyBytes = 256 * 1024;
  static constexpr double kAdTimeoutSeconds = 10;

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
  void drawOverMovie() override;
  void movieTouches(const TouchSet& touches) override;
  void xmlLoaderFinishedWithFromWithSuccess(XMLNode* root, const std::string& url,
                                            bool success) override;

  // The player client's events.
  void lifecycleEvent(Lifecycle type, std::optional<AdEventKind> adEvent = std::nullopt);

  const std::vector<Ref<Video>>& videoQueue() const { return videoQueue_; }
  Video* currentVideo() const { return current_.get(); }
  std::int64_t currentVideoId() const { return currentVideoId_; }
  bool isOpen() const { return open_; }
  bool isShowingAd() const { return phase_ == Phase::Ad; }
  PlayerCloseButton& closeButton() { return closeButton_; }

  PlaybackDelegate* playbackDelegate;        // not owned
  PlaybackAdDelegate* adDelegate = nullptr;  // not owned
  bool adIsPlaying = false;
  bool adIsClicked = false;

private:
  // What the current video is at: its ad asked for, its ad, or itself.
  enum class Phase { LoadingAd, Ad, Content };

  void playVideoFromQueue();
  void playVideo(Video* video);
  void playContent();
  void adEvent(AdEventKind kind);
  void adTapped();
  void videoEnded();
  void reportEnd();
  void dropAdLoader();
  double now() const;

  Ref<MovieMgr> movies_;  // kept: the application may let go of it first
  std::vector<Ref<Video>> videoQueue_;
  Ref<Video> current_;
  Phase phase_ = Phase::Content;
  Ref<XMLDomLoader> adLoader_;
  std::optional<PrerollAd> ad_;
  PlayerCloseButton closeButton_;
  double startedAt_ = 0;
  float currentDuration_ = 0;  // seconds, as the movie player gives it; 0 while unknown
  double currentProgress_ = 0;
  std::int64_t currentVideoId_ = 0;
  bool started_ = false;      // the current video plays
  bool endReported_ = false;  // its end was told
  int failedInARow_ = 0;
  bool open_ = true;
};
