/*
 * Fetches and caches the playlists, builds play queues, owns the player screen and records what
 * was watched. A playlist request is answered from the local store, from the cache, or by a loader
 * whose reply is parsed into playlists_ and passed to the delegate. Playing creates the screen on
 * demand; the screen then reports back through the delegate methods, which update preferences,
 * tell observers and finally release the screen. Playlist and single-video requests use separate
 * loaders but share one completion callback, which tells them apart by URL.
 */
#include "Videoplayer/VideoPlayer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>

#include "Videoplayer/EpisodeListManager.h"
#include "Videoplayer/LocalEpisodes.h"
#include "Videoplayer/VideoPlayerHost.h"
#include "Videoplayer/VideoServerSettings.h"
#include "platform/Log.h"
#include "platform/PlistJson.h"
#include "tillerkit/core/Preferences.h"
#include "tillerkit/net/URLUtils.h"

namespace {

constexpr const char* kLibraryPath = "/services/library?";
constexpr const char* kVideoFields =
    "id%2Cname%2CaccountId%2ClinkURL%2CcustomFields%2CvideoStillURL%2CFLVURL%2CHLSURL%2C"
    "FLVFullLength%2CvideoFullLength";

Ref<VideoPlayer>& shared() {
  static Ref<VideoPlayer> player;
  return player;
}

// Each video has its own preference: id 42 gives "PREFS_VIDEOPLAYER_WATCHED_42".
std::string watchedKey(std::int64_t videoId) {
  return VideoPlayer::kWatchedKeyPrefix + std::to_string(videoId);
}

// The answer of a loader that parses JSON (away from the main thread).
std::optional<PlistValue> replyOf(const Loader& loader) {
  if (!loader.receivedJson) return std::nullopt;
  return jsonToPlist(*loader.receivedJson);
}

}  // namespace

VideoPlayer::VideoPlayer() {
  // Zero is stored only when the key is absent, so a count kept from an earlier run is not
  // overwritten.
  if (Preferences::sharedGetObjectForKey(kVideosPerSessionKey).isNone()) setVideosPerSession(0);
}

VideoPlayer::~VideoPlayer() {
  // The screen holds plain pointers to this object. They are cleared before stopping, so a screen
  // that somebody else still references cannot call into a destroyed player.
  if (playerView_) {
    playerView_->playbackDelegate = nullptr;
    playerView_->adDelegate = nullptr;
    playerView_->stop();
  }
}

VideoPlayer* VideoPlayer::instance() {
  // Created on first use. The caller gets a borrowed pointer, which must not be kept across
  // resetInstance().
  if (!shared()) shared() = create<VideoPlayer>();
  return shared().get();
}

void VideoPlayer::resetInstance() { shared() = nullptr; }

bool VideoPlayer::isSupported() { return !VideoServerSettings::mediaServer().empty(); }

// --- Playlists ------------------------------------------------------------------------------

std::string VideoPlayer::libraryURL(
    const std::vector<std::pair<std::string, std::string>>& items) const {
  // Values are appended as they are, so callers must pass them already percent-encoded, as in
  // "id%2Cname"; only the token is encoded here. The path already ends in "?", and each pair
  // brings its own "&": one item gives "?command=find_video_by_id&token=...&".
  std::string url = VideoServerSettings::mediaServer() + kLibraryPath;
  for (const auto& [key, value] : items) url += key + "=" + value + "&";
  return url + "token=" + percentEncode(VideoServerSettings::readToken()) + "&";
}

void VideoPlayer::requestPlaylist() {
  if (!isSupported()) {
    answerWithLocalEpisodes();
    return;
  }
  // Only a non-empty result counts as cached, so a request after a failed or empty answer goes to
  // the server again.
  if (!playlists_.empty()) {
    if (delegate != nullptr) delegate->onPlaylistsReceived(playlists_);
    return;
  }
  // A second request does not start another load; the pending answer goes to whichever delegate is
  // set when it arrives.
  if (loader_) {
    Log::info("VideoPlayer: loading...");
    return;
  }
  const std::string url = libraryURL({{"command", "find_all_playlists"},
                                      {"playlist_fields", "id%2Cname%2Cvideos%2CthumbnailURL"},
                                      {"video_fields", kVideoFields},
                                      {"page_size", "5"},
                                      {"media_delivery", "http"},
                                      {"page_number", "0"}});
  // The read token travels in the query: never over plain http, never logged.
  if (!VideoServerSettings::isAllowedURL(url)) {
    Log::warning("VideoPlayer: the media server is used over https only: " + urlForLog(url));
    return;
  }
  Log::info("VideoPlayer loading : " + urlForLog(url));
  loader_ = create<Loader>();
  loader_->setLoaderDelegate(this);
  loader_->setMaxReplyBytes(kMaxReplyBytes);
  // replyOf() reads only the parsed JSON, so without this setting a successful load would still
  // count as a parser error.
  loader_->setParsesJson(true);
  loader_->load(url);
}

void VideoPlayer::answerWithLocalEpisodes() {
  EpisodeListManager* store = EpisodeListManager::sharedInstance();
  const std::vector<VPListEntry> entries = store->getEntriesList();
  onlyShippedEpisodes_ = LocalEpisodes::holdsOnlyShippedEpisodes(entries);
  // The list is replaced, not extended, so repeated requests show the store's current rows without
  // duplicates.
  playlists_ = {LocalEpisodes::createPlaylist(entries)};
  if (delegate != nullptr) delegate->onPlaylistsReceived(playlists_);
}

void VideoPlayer::loaderFinishedWithFromWithSuccess(const std::string* data, const std::string& url,
                                                    bool success) {
  // Both loaders report here. A reply whose URL is that of the pending look-up belongs to it;
  // anything else is treated as the playlist reply.
  if (catalog_ && url == catalog_->loaderUrl) {
    catalogFinished(data != nullptr && success);
    return;
  }
  // The member gives up the loader before the reply is read, so a delegate that asks again from
  // its callback is not turned away as still loading.
  Ref<Loader> finished = std::move(loader_);
  if (!success || data == nullptr || !finished) {
    Log::info("VideoPlayer: failed to load");
    return;
  }
  readPlaylists(*finished);
}

void VideoPlayer::readPlaylists(const Loader& answered) {
  std::optional<PlistValue> reply = replyOf(answered);
  if (!reply) {
    Log::info("VideoPlayer: json parser error");
    return;
  }
  const PlistValue& items = (*reply)["items"];
  const PlistValue::Array none;
  // When "items" is missing or not an array the loop runs over an empty one, and the delegate is
  // still told, with no new playlists.
  for (const PlistValue& item : items.type() == PlistValue::Type::Array ? items.asArray() : none) {
    Ref<Playlist> playlist = Playlist::createFromJSON(item);
    if (!playlist) continue;
    for (const Ref<Video>& video : playlist->videos()) {
      const std::string& name = video->name();
      // Only the control video for the user's present kind is read; if several match, the last one
      // wins. The choice is made while parsing, so a user who becomes an old one later keeps the
      // settings already read.
      if ((name == "_ad_properties_new_users" && isNewUser()) ||
          (name == "_ad_properties_old_users" && !isNewUser())) {
        adProperties_ = readVideoAdsConfig(video->customFields());
      }
    }
    playlists_.push_back(playlist);
  }
  if (delegate != nullptr) delegate->onPlaylistsReceived(playlists_);
}

// --- Playing ---------------------------------------------------------------------------------

void VideoPlayer::play(const std::vector<Ref<Video>>& videos) {
  // An open screen is reused and merely gets a new queue.
  if (!playerView_) {
    playerView_ = VideoPlayerView::createWithPlaybackDelegate(this, movieMgr);
    playerView_->adDelegate = this;
  }
  // This extra reference is needed: if no video can be played, playLooped() closes the screen, and
  // onViewClosed() drops playerView_ while the view's method is still running.
  Ref<VideoPlayerView> view = playerView_;
  view->playLooped(videos);
}

std::vector<Ref<Video>> VideoPlayer::queueFromVideo(Video* video, Playlist* playlist) {
  std::vector<Ref<Video>> from;
  std::vector<Ref<Video>> before;
  if (playlist == nullptr) return from;
  for (const Ref<Video>& candidate : playlist->videos()) {
    if (candidate->isHidden()) continue;
    // Once the chosen video is found, from is no longer empty and takes all that follow. For A,
    // _x, B, C with B chosen, from is B, C and before is A, giving B, C, A. With a null or unknown
    // video everything lands in before, which keeps the playlist's order.
    if (!from.empty() || (video != nullptr && candidate->isEqual(*video))) {
      from.push_back(candidate);
    } else {
      before.push_back(candidate);
    }
  }
  from.insert(from.end(), before.begin(), before.end());
  return from;
}

void VideoPlayer::playVideoFromPlaylist(Video* video, Playlist* playlist) {
  play(queueFromVideo(video, playlist));
}

void VideoPlayer::findVideoByID(const std::string& videoId) {
  // One look-up runs at a time; a call made during another is dropped, not queued.
  if (!isSupported() || catalog_) return;
  const std::string url = libraryURL({{"command", "find_video_by_id"},
                                      {"video_id", percentEncode(videoId)},
                                      {"video_fields", kVideoFields},
                                      {"media_delivery", "http"}});
  if (!VideoServerSettings::isAllowedURL(url)) return;
  catalog_ = create<Loader>();
  catalog_->setLoaderDelegate(this);
  catalog_->setMaxReplyBytes(kMaxReplyBytes);
  catalog_->setParsesJson(true);
  catalog_->load(url);
}

void VideoPlayer::catalogFinished(bool success) {
  // Releasing the member first lets a new look-up start while this reply is handled; the local
  // reference keeps the loader's reply alive.
  Ref<Loader> finished = std::move(catalog_);
  std::optional<PlistValue> reply = success ? replyOf(*finished) : std::nullopt;
  Ref<Video> video = reply ? Video::createFromJSON(*reply) : nullptr;
  if (video && !video->isHidden()) play({video});
}

// --- Marks and counters -------------------------------------------------------------------

bool VideoPlayer::isNewUser() { return !Preferences::sharedGetBooleanForKey(kOldUserKey); }

int VideoPlayer::videosPerSession() {
  return Preferences::sharedGetIntForKey(kVideosPerSessionKey);
}

void VideoPlayer::setVideosPerSession(int count) {
  Preferences::sharedSetIntForKey(count, kVideosPerSessionKey);
}

bool VideoPlayer::isVideoWatched(const Video& video) {
  // A store mark of false also decides the answer: the preference is consulted only when the video
  // has no store mark at all.
  if (video.watchedInStore) return *video.watchedInStore;
  return Preferences::sharedGetBooleanForKey(watchedKey(video.videoId()));
}

void VideoPlayer::addVideoStartedObserver(VideoStartedObserver* observer) {
  // An observer added twice is told once. The list does not own its observers, so each must remove
  // itself before it is destroyed.
  if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
    observers_.push_back(observer);
  }
}

void VideoPlayer::removeVideoStartedObserver(VideoStartedObserver* observer) {
  std::erase(observers_, observer);
}

void VideoPlayer::onVideoStarted(std::int64_t videoId) {
  // The first video that starts turns a new user into an old one for good, since the flag is kept
  // in the preferences.
  if (isNewUser()) Preferences::sharedSetBooleanForKey(true, kOldUserKey);
  Preferences::sharedSetBooleanForKey(true, watchedKey(videoId));
  Preferences::incIntForKey(kWatchedWithoutAdsKey);
  setVideosPerSession(videosPerSession() + 1);
  // The local store's episodes are its rows.
  if (!isSupported()) EpisodeListManager::sharedInstance()->setEpisodeWatched(videoId);
  // Observers may stop observing while they are told.
  const std::vector<VideoStartedObserver*> observers = observers_;
  for (VideoStartedObserver* observer : observers) {
    // The loop walks a copy, so removals cannot upset it, and this check against the live list
    // skips an observer removed by an earlier one. An observer added meanwhile is first told at
    // the next start.
    if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end()) {
      observer->videoWachedNotification(videoId);
    }
  }
  Log::info("started: " + std::to_string(videoId));
}

void VideoPlayer::onVideoEndedWithProgress(std::int64_t videoId, float progress) {
  char fraction[16];
  // Progress is a fraction from 0 to 1, so 0.5 is logged as "0.50"; snprintf cuts off longer text
  // instead of overrunning the buffer.
  std::snprintf(fraction, sizeof fraction, "%.2f", progress);
  Log::debug("finished: " + std::to_string(videoId) + " (" + fraction + ")");
}

void VideoPlayer::onAdShown() {
  ++adsPerSession_;
  Preferences::sharedSetIntForKey(1, kWatchedWithoutAdsKey);
}

void VideoPlayer::onViewClosed() {
  VideoPlayerHost::current().playMenuMusic();
  // The next play() will create a fresh screen. The closing view holds a reference to itself, so
  // this does not destroy it in the middle of close().
  playerView_ = nullptr;
}
