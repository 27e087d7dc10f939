/*
 * Runs a queue of videos through the movie manager as a small state machine: ask for an ad, play
 * the ad if one came, play the content, then turn to the next video. The movie manager's start and
 * finish reports drive it, and phase_ decides whether a report concerns the ad or the video. Ad
 * and playback changes pass through lifecycleEvent(), which keeps the ad flags and the close
 * button in step. Unplayable videos are counted until a whole round has failed, which closes the
 * screen. close() reports to the delegate, while stop() only detaches and halts the movie.
 */
#include "Videoplayer/VideoPlayerView.h"

#include <algorithm>
#include <cstdlib>

#include "Videoplayer/ShippedEpisodes.h"
#include "Videoplayer/VideoPlayerHost.h"
#include "Videoplayer/VideoServerSettings.h"
#include "platform/Log.h"
#include "platform/TimerQueue.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/core/Preferences.h"
#include "tillerkit/helpers/ApplicationFunctionality.h"
#include "tillerkit/net/URLUtils.h"

namespace {

// An https movie or one shipped with the game; nothing else is opened.
bool isPlayableSource(const std::string& url) {
  return VideoServerSettings::isAllowedURL(url) || ShippedEpisodes::isShippedMovie(url);
}

// A source without a video id stands for the video itself.
std::int64_t idOf(const Video& video) {
  const std::int64_t fromURL = VideoPlayerView::getVideoIdFromUrl(video.sourceURL());
  return fromURL != 0 ? fromURL : video.videoId();
}

}  // namespace

VideoPlayerView::VideoPlayerView(PlaybackDelegate* delegate, MovieMgr* movies)
    : playbackDelegate(delegate),
      movies_(movies != nullptr ? movies : Application::sharedMovieMgr()) {
  // The screen is up: it covers the canvas and takes the touches.
  if (movies_) movies_->setControls(this);
}

VideoPlayerView::~VideoPlayerView() { stop(); }

void VideoPlayerView::stop() {
  open_ = false;
  dropAdLoader();
  if (!movies_) return;
  // Controls and delegate are released only if they are still this screen's own, so another screen
  // that has taken over the manager is left alone. Calling stop() again is harmless for the same
  // reason.
  if (movies_->controls() == this) movies_->setControls(nullptr);
  if (movies_->delegate() == this) {
    // Detached before the movie stops, so that stopping is not reported back here as a finished
    // movie, which would start the next video.
    movies_->setDelegate(nullptr);
    movies_->stop();
  }
}

Ref<VideoPlayerView> VideoPlayerView::createWithPlaybackDelegate(PlaybackDelegate* delegate,
                                                                 MovieMgr* movies) {
  return create<VideoPlayerView>(delegate, movies);
}

double VideoPlayerView::now() const { return TimerQueue::shared().now(); }

void VideoPlayerView::playLooped(const std::vector<Ref<Video>>& videos) {
  videoQueue_ = videos;
  failedInARow_ = 0;
  playVideoFromQueue();
}

// The queue turns: its first video plays and goes to its end.
void VideoPlayerView::playVideoFromQueue() {
  // The count spans calls: it grows for sources refused below and for movies that finish without
  // starting, and a started video resets it. With three unplayable videos it reaches 3 and the
  // screen closes. An empty queue fails the test at once, so front() is never called on it.
  while (open_ && failedInARow_ < static_cast<int>(videoQueue_.size())) {
    Ref<Video> next = videoQueue_.front();
    // A, B, C becomes B, C, A while A plays, so the queue keeps its size and the front is always
    // the next video.
    std::rotate(videoQueue_.begin(), videoQueue_.begin() + 1, videoQueue_.end());
    if (movies_ && isPlayableSource(next->sourceURL())) {
      playVideo(next.get());
      return;
    }
    Log::warning("a cartoon without a movie that can be played: " + urlForLog(next->sourceURL()));
    ++failedInARow_;
  }
  close();
}

// Its pre-roll ad is asked for first, when there is an ad server.
void VideoPlayerView::playVideo(Video* video) {
  // All state of the previous video is cleared before anything is requested, and its ad loader is
  // detached so that a late answer cannot be taken for this video's ad.
  current_ = video;
  started_ = false;
  endReported_ = false;
  currentDuration_ = 0;
  currentProgress_ = 0;
  ad_.reset();
  dropAdLoader();
  const std::string tag = PrerollAd::tagURL(*video, idOf(*video));
  if (tag.empty()) {
    playContent();
    return;
  }
  // Set before loading, because an ad answer that arrives in any other phase is ignored.
  phase_ = Phase::LoadingAd;
  adLoader_ = create<XMLDomLoader>();
  adLoader_->delegate = this;
  adLoader_->setMaxReplyBytes(kMaxAdReplyBytes);
  adLoader_->setTimeout(kAdTimeoutSeconds);
  adLoader_->load(tag);
}

void VideoPlayerView::playContent() {
  phase_ = Phase::Content;
  // The delegate is set before playback begins so that the start or failure of this movie is
  // reported here.
  movies_->setDelegate(this);
  movies_->playURL(current_->sourceURL());
}

void VideoPlayerView::dropAdLoader() {
  // Detached first, since a loader that is still referenced elsewhere could otherwise call a
  // screen that no longer waits for it.
  if (adLoader_) adLoader_->delegate = nullptr;
  adLoader_ = nullptr;
}

void VideoPlayerView::xmlLoaderFinishedWithFromWithSuccess(XMLNode* root,
                                                           const std::string& /*url*/,
                                                           bool success) {
  if (!open_ || phase_ != Phase::LoadingAd) return;
  // A failed load and an answer without a usable ad are handled alike: both go straight to the
  // content.
  ad_ = success ? PrerollAd::fromVMAP(root) : std::nullopt;
  dropAdLoader();  // the tree is read: the loader may go
  if (!ad_) {
    lifecycleEvent(Lifecycle::AdsFailed);
    playContent();
    return;
  }
  lifecycleEvent(Lifecycle::AdsLoaded);
  // The phase changes before playback so that the coming start report is counted as an ad's and
  // does not mark the video as watched.
  phase_ = Phase::Ad;
  movies_->setDelegate(this);
  movies_->playURL(ad_->mediaURL);
}

// --- The movie manager's reports ------------------------------------------------------------

void VideoPlayerView::moviePlaybackStarted(const std::string& /*url*/) {
  if (!open_ || !current_) return;
  // The start of an ad leaves started_ false, so closing the screen during an ad reports no end
  // for the video.
  if (phase_ == Phase::Ad) {
    lifecycleEvent(Lifecycle::AdEvent, AdEventKind::Started);
    return;
  }
  started_ = true;
  failedInARow_ = 0;
  startedAt_ = now();
  if (MoviePlayer* player = movies_->moviePlayer())
    currentDuration_ = static_cast<float>(player->duration());
  Log::info("video: " + urlForLog(current_->sourceURL()));
  currentVideoId_ = idOf(*current_);
  if (playbackDelegate != nullptr) playbackDelegate->onVideoStarted(currentVideoId_);
  lifecycleEvent(Lifecycle::Play);
}

void VideoPlayerView::moviePlaybackFinished(const std::string& /*url*/) {
  if (!open_) return;
  if (phase_ == Phase::Ad) {
    // An ad that could not be played ends like one that was.
    lifecycleEvent(adIsPlaying ? Lifecycle::AdEvent : Lifecycle::AdsFailed, AdEventKind::Completed);
    playContent();
    return;
  }
  currentProgress_ = now() - startedAt_;
  // A finish without a start means the movie never opened: it counts as a failure and no end is
  // reported for it.
  if (!started_) {
    ++failedInARow_;
    playVideoFromQueue();
  } else {
    lifecycleEvent(Lifecycle::End);
  }
}

// --- Events ----------------------------------------------------------------------------------

void VideoPlayerView::lifecycleEvent(Lifecycle type, std::optional<AdEventKind> kind) {
  // The ad event comes first because it changes adIsPlaying, from which the button's visibility
  // follows: Started hides the button, Completed shows it again. Terminate shows it in any case.
  if (type == Lifecycle::AdEvent && kind) adEvent(*kind);
  if (type == Lifecycle::AdsLoaded) adIsPlaying = true;
  if (type == Lifecycle::AdsFailed || type == Lifecycle::Play) adIsPlaying = false;
  closeButton_.setVisible(type == Lifecycle::Terminate || !adIsPlaying);
  // Kept last, because it may start the next video or close the screen, and the flags set above
  // must not overwrite what that does.
  if (type == Lifecycle::End) videoEnded();
}

void VideoPlayerView::adEvent(AdEventKind kind) {
  const std::string adId = ad_ ? ad_->adId : "";
  VideoPlayerHost& host = VideoPlayerHost::current();
  switch (kind) {
    case AdEventKind::Clicked:
      adIsClicked = true;
      Preferences::incIntForKey(kBannersPressedKey);
      host.logEvent("CARTOONSEL_CARTOONLINK_PRESSED", {{"cartoon_id", PlistValue(adId)}});
      break;
    case AdEventKind::Completed: adIsPlaying = false; break;
    case AdEventKind::Resumed: adIsClicked = false; break;
    case AdEventKind::Started:
      adIsPlaying = true;
      if (adDelegate == nullptr) {
        reportAssertion("An ad started without a playback delegate");
      } else {
        adDelegate->onAdShown();
      }
      host.logEvent("CARTOONSEL_CARTOONLINK_SHOWN", {{"cartoon_id", PlistValue(adId)}});
      break;
  }
}

// A tap on a playing ad opens the advertiser's page and pauses the ad; a tap
// on the paused ad plays it on.
void VideoPlayerView::adTapped() {
  MoviePlayer* player = movies_->moviePlayer();
  if (player == nullptr) return;
  // Pausing leaves adIsPlaying set, so movieTouches() still passes on the second tap, which
  // resumes the ad here.
  if (player->playbackState() == MoviePlayer::PLAYBACK_STATE_PAUSED) {
    player->play();
    lifecycleEvent(Lifecycle::AdEvent, AdEventKind::Resumed);
    return;
  }
  player->pause();
  lifecycleEvent(Lifecycle::AdEvent, AdEventKind::Clicked);
  if (ad_ && !ad_->clickThrough.empty()) ApplicationFunctionality::openURL(ad_->clickThrough);
}

void VideoPlayerView::drawOverMovie() { closeButton_.draw(); }

void VideoPlayerView::movieTouches(const TouchSet& touches) {
  if (!open_) return;
  if (closeButton_.pressedBy(touches)) {
    close();
    return;
  }
  if (phase_ != Phase::Ad || !adIsPlaying) return;
  // Only the first new touch counts; two fingers landing together would otherwise pause the ad and
  // resume it at once.
  for (const Touch& touch : touches) {
    if (touch.phase == TOUCH_PHASE_BEGAN) {
      adTapped();
      return;
    }
  }
}

// A movie that ends was played to its end, whether or not its file gives
// its length.
void VideoPlayerView::videoEnded() {
  // With a length of 90 seconds progress becomes 90, and with none, after 42 seconds of play, the
  // length becomes 42. Either way percentProgress() gives 1.
  if (currentDuration_ > 0) {
    currentProgress_ = currentDuration_;
  } else {
    currentDuration_ = static_cast<float>(currentProgress_);
  }
  reportEnd();
  // The video that just ended is still in the queue, at its back, so a size of 2 or more means
  // there is another to turn to.
  if (videoQueue_.size() >= 2) {
    playVideoFromQueue();
  } else {
    close();
  }
}

// Once per played video, whether it ended or the screen closed first.
void VideoPlayerView::reportEnd() {
  if (!started_ || endReported_) return;
  // Marked before the call, so a delegate that closes the screen from inside it does not get a
  // second report.
  endReported_ = true;
  if (playbackDelegate != nullptr) {
    playbackDelegate->onVideoEndedWithProgress(currentVideoId_, percentProgress());
  }
}

void VideoPlayerView::close() {
  // stop() clears open_ below, so a nested or repeated close() does nothing.
  if (!open_) return;
  Ref<VideoPlayerView> self(this);  // the delegate lets go of the screen
  // Measured only when the end has not been told yet, that is, when the screen closes in the
  // middle of a video. It must precede reportEnd(), which sends the fraction.
  if (started_ && !endReported_) currentProgress_ = now() - startedAt_;
  reportEnd();
  adIsPlaying = false;
  lifecycleEvent(Lifecycle::Terminate);
  stop();
  videoQueue_.clear();
  VideoPlayerHost::current().playTapSound();
  // Called last, when the movie is stopped and the queue empty, since the delegate may drop its
  // reference to the screen here.
  if (playbackDelegate != nullptr) playbackDelegate->onViewClosed();
}

float VideoPlayerView::percentProgress() const {
  if (currentDuration_ <= 0) return 0;
  // Progress is elapsed clock time, which can exceed the length: 45 of 90 seconds gives 0.5, and
  // 95 of 90 is held at 1.
  return std::clamp(static_cast<float>(currentProgress_ / currentDuration_), 0.0f, 1.0f);
}

std::int64_t VideoPlayerView::getVideoIdFromUrl(const std::string& url) {
  const std::size_t question = url.find('?');
  if (question == std::string::npos) return 0;
  std::string query = url.substr(question + 1);
  // The fragment is cut off before splitting: "movie.mp4?x=1&videoId=77#t=5" leaves
  // "x=1&videoId=77".
  query = query.substr(0, query.find('#'));
  std::size_t start = 0;
  while (start <= query.size()) {
    // For the last part find() returns npos, which min() turns into the query's size; start then
    // becomes size + 1 and ends the loop. In the example the parts are "x=1" and "videoId=77".
    const std::size_t end = std::min(query.find('&', start), query.size());
    const std::string part = query.substr(start, end - start);
    const std::size_t equals = part.find('=');
    if (equals != std::string::npos && part.substr(0, equals) == "videoId") {
      // A value that does not begin with a number gives 0, which idOf() treats as having no id in
      // the URL.
      return std::strtoll(part.c_str() + equals + 1, nullptr, 10);
    }
    start = end + 1;
  }
  return 0;
}
