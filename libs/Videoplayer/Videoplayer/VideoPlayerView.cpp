#include "Videoplayer/VideoPlayerView.h"

#include <algorithm>
#include <cstdlib>

#include "Videoplayer/ShippedEpisodes.h"
#include "Videoplayer/VideoPlayerHost.h"
#include "Videoplayer/VideoServerSettings.h"
#include "platform/Log.h"
#include "platform/TimerQueue.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/net/URLUtils.h"

namespace {

// An https movie or one shipped with the game; nothing else is opened.
bool isPlayableSource(const std::string& url) {
  return VideoServerSettings::isAllowedURL(url) || ShippedEpisodes::isShippedMovie(url);
}

}  // namespace

VideoPlayerView::VideoPlayerView(PlaybackDelegate* delegate, MovieMgr* movies)
    : playbackDelegate(delegate),
      movies_(movies != nullptr ? movies : Application::sharedMovieMgr()) {}

VideoPlayerView::~VideoPlayerView() { stop(); }

void VideoPlayerView::stop() {
  open_ = false;
  if (movies_ && movies_->delegate() == this) {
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
  while (open_ && failedInARow_ < static_cast<int>(videoQueue_.size())) {
    Ref<Video> next = videoQueue_.front();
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

void VideoPlayerView::playVideo(Video* video) {
  current_ = video;
  started_ = false;
  endReported_ = false;
  currentDuration_ = 0;
  currentProgress_ = 0;
  movies_->setDelegate(this);
  movies_->playURL(video->sourceURL());
}

void VideoPlayerView::moviePlaybackStarted(const std::string& /*url*/) {
  if (!open_ || !current_) return;
  started_ = true;
  failedInARow_ = 0;
  startedAt_ = now();
  Log::info("video: " + urlForLog(current_->sourceURL()));
  // A source without a video id stands for the video itself.
  currentVideoId_ = getVideoIdFromUrl(current_->sourceURL());
  if (currentVideoId_ == 0) currentVideoId_ = current_->videoId();
  if (playbackDelegate != nullptr) playbackDelegate->onVideoStarted(currentVideoId_);
}

void VideoPlayerView::moviePlaybackFinished(const std::string& /*url*/) {
  if (!open_) return;
  currentProgress_ = now() - startedAt_;
  if (movies_->isDismissed) {
    close();
  } else if (!started_) {
    ++failedInARow_;
    playVideoFromQueue();
  } else {
    videoEnded();
  }
}

void VideoPlayerView::videoEnded() {
  currentDuration_ = static_cast<float>(currentProgress_);
  reportEnd();
  if (videoQueue_.size() >= 2) {
    playVideoFromQueue();
  } else {
    close();
  }
}

// Once per played video, whether it ended or the screen closed first.
void VideoPlayerView::reportEnd() {
  if (!started_ || endReported_) return;
  endReported_ = true;
  if (playbackDelegate != nullptr) {
    playbackDelegate->onVideoEndedWithProgress(currentVideoId_, percentProgress());
  }
}

void VideoPlayerView::close() {
  if (!open_) return;
  Ref<VideoPlayerView> self(this);  // the delegate lets go of the screen
  if (started_ && !endReported_) currentProgress_ = now() - startedAt_;
  reportEnd();
  stop();
  videoQueue_.clear();
  VideoPlayerHost::current().playTapSound();
  if (playbackDelegate != nullptr) playbackDelegate->onViewClosed();
}

float VideoPlayerView::percentProgress() const {
  if (currentDuration_ <= 0) return 0;
  return std::clamp(static_cast<float>(currentProgress_ / currentDuration_), 0.0f, 1.0f);
}

std::int64_t VideoPlayerView::getVideoIdFromUrl(const std::string& url) {
  const std::size_t question = url.find('?');
  if (question == std::string::npos) return 0;
  std::string query = url.substr(question + 1);
  query = query.substr(0, query.find('#'));
  std::size_t start = 0;
  while (start <= query.size()) {
    const std::size_t end = std::min(query.find('&', start), query.size());
    const std::string part = query.substr(start, end - start);
    const std::size_t equals = part.find('=');
    if (equals != std::string::npos && part.substr(0, equals) == "videoId") {
      return std::strtoll(part.c_str() + equals + 1, nullptr, 10);
    }
    start = end + 1;
  }
  return 0;
}
