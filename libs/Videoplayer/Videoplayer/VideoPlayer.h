#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Videoplayer/PlaybackDelegate.h"
#include "Videoplayer/Playlist.h"
#include "Videoplayer/VideoAdsConfig.h"
#include "Videoplayer/VideoPlayerDelegate.h"
#include "Videoplayer/VideoPlayerView.h"
#include "tillerkit/base/Object.h"
#include "tillerkit/net/Loader.h"

class MovieMgr;

// The one object behind the cartoon gallery. It asks the video platform's
// media read API for the cartoon playlists (the first page of five, once a
// run when it succeeds), picks the ad properties out of the control videos,
// builds the play queue when the player taps a cartoon, opens the player
// screen, and keeps the watched marks and counters:
//
//   VideoPlayer* player = VideoPlayer::instance();
//   player->delegate = gallery;
//   player->requestPlaylist();          // gallery->onPlaylistsReceived(...)
//   player->playVideoFromPlaylist(video, playlist);
//
// Without a video platform account (no media server configured) the
// playlists are the episodes of the local store (LocalEpisodes), answered at
// once. Main thread only.
class VideoPlayer : public Object,
                    public LoaderDelegate,
                    public PlaybackDelegate,
                    public PlaybackAdDelegate {
public:
  static constexpr const char* kOldUserKey = "PREFS_VIDEOPLAYER_OLD_USER";
  static constexpr const char* kWatchedKeyPrefix = "PREFS_VIDEOPLAYER_WATCHED_";
  static constexpr const char* kWatchedWithoutAdsKey = "PREFS_VIDEOPLAYER_WATCHED_WITHOUT_ADS";
  static constexpr const char* kVideosPerSessionKey = "PREFS_VIDEOPLAYER_VIDEOS_PER_SESSION";
  static constexpr std::size_t kMaxReplyBytes = 2 * 1024 * 1024;

  VideoPlayer();
  ~VideoPlayer() override;

  static VideoPlayer* instance();
  // Forgets the shared object (tests, a new data folder).
  static void resetInstance();
  // Whether the playlists come from the video platform: its media server is
  // configured. Otherwise they come from the local episode store.
  static bool isSupported();

  void requestPlaylist();
  void loaderFinishedWithFromWithSuccess(const std::string* data, const std::string& url,
                                         bool success) override;
  // Opens the player screen if needed and plays the list as a looping queue.
  void play(const std::vector<Ref<Video>>& videos);
  // Plays the playlist's visible videos from the chosen one on, then those
  // before it.
  void playVideoFromPlaylist(Video* video, Playlist* playlist);
  // The visible videos of the playlist from the chosen one on, then those
  // before it (the whole playlist when the video is not in it).
  static std::vector<Ref<Video>> queueFromVideo(Video* video, Playlist* playlist);
  // Looks the video up on the video platform and plays it alone.
  void findVideoByID(const std::string& videoId);

  bool isNewUser();
  int videosPerSession();
  void setVideosPerSession(int count);
  const VideoAdsConfig& adProperties() const { return adProperties_; }
  int adsPerSession() const { return adsPerSession_; }
  // Whether the video was watched: the store's mark for an episode of the
  // local store, else the watched key of its id.
  bool isVideoWatched(const Video& video);

  void addVideoStartedObserver(VideoStartedObserver* observer);
  void removeVideoStartedObserver(VideoStartedObserver* observer);

  // PlaybackDelegate and PlaybackAdDelegate (the player screen's calls).
  void onViewOpened() override {}
  void onViewClosed() override;
  void onVideoStarted(std::int64_t videoId) override;
  void onVideoEndedWithProgress(std::int64_t videoId, float progress) override;
  void onAdShown() override;
  bool shouldShowAd() override { return false; }

  const std::vector<Ref<Playlist>>& playlists() const { return playlists_; }
  VideoPlayerView* playerView() const { return playerView_.get(); }
  bool isLoading() const { return loader_ != nullptr; }
  // The last answer came from the local store and held only the episodes
  // shipped with the game: nothing more is available.
  bool hasOnlyShippedEpisodes() const { return onlyShippedEpisodes_; }

  VideoPlayerDelegate* delegate = nullptr;  // not owned
  // The movie manager of the player screen (the application's when null).
  MovieMgr* movieMgr = nullptr;

private:
  void answerWithLocalEpisodes();
  void readPlaylists(const Loader& answered);
  void catalogFinished(bool success);
  std::string libraryURL(const std::vector<std::pair<std::string, std::string>>& items) const;

  Ref<VideoPlayerView> playerView_;  // while the screen is open
  Ref<Loader> loader_;               // the playlist request in flight
  Ref<Loader> catalog_;              // the look-up by id in flight
  std::vector<Ref<Playlist>> playlists_;
  VideoAdsConfig adProperties_;
  int adsPerSession_ = 0;
  bool onlyShippedEpisodes_ = false;
  std::vector<VideoStartedObserver*> observers_;
};
