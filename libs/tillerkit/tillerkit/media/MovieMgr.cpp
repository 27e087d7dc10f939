#include "tillerkit/media/MovieMgr.h"

#include <algorithm>
#include <optional>

#include "platform/TimerQueue.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/net/URLUtils.h"

namespace {

constexpr const char* kFadeTag = "animateOpacity";
// How long starting and drawing wait for the movie when told to wait.
constexpr double kLoadWait = 10;
constexpr double kFrameWait = 2;

// What the player may open: an https URL (or an http one to this machine) as
// it is, or a file of the bundle (a path relative to the resource folder) as
// its full path. Anything else (another scheme, plain http to another host,
// an absolute path, a name the bundle does not hold) is reported and becomes
// "", which no player opens: the movie then ends at once like any movie that
// cannot be played.
std::string moviePath(const std::string& url) {
  // Only what looks like a network URL is parsed as one: parsing loads the
  // network library, which a bundle's movie does not need.
  if (isNetworkMovieURL(url) && isSecureWebURL(url)) return url;
  const bool relative = !url.empty() && url.front() != '/' && url.find(':') == std::string::npos;
  std::optional<std::string> bundleFile =
      relative ? ResourceMgr::fullPathFromRelativePath(url) : std::nullopt;
  if (!bundleFile) {
    reportAssertion("Movie is neither an https URL nor a bundle file: " + url);
    return "";
  }
  return *bundleFile;
}

// The stretching modes were chosen for a view turned to the movie's own
// shape; across an upright window they would squash a landscape movie or cut
// most of it away, so the picture is fitted whole instead (letterboxed).
int uprightScalingMode(int scalingMode) {
  const bool stretches = scalingMode == MoviePlayer::SCALING_MODE_FILL ||
                         scalingMode == MoviePlayer::SCALING_MODE_ASPECT_FILL;
  return stretches ? MoviePlayer::SCALING_MODE_ASPECT_FIT : scalingMode;
}

}  // namespace

MovieMgr::MovieMgr()
    : frame_{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT},
      layout_{Vector{SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2}, SCREEN_WIDTH, SCREEN_HEIGHT} {}

MovieMgr::~MovieMgr() {
  TimerQueue::shared().cancelAll(this);
  if (moviePlayer_) moviePlayer_->setDelegate(nullptr);
}

// --- Starting ---------------------------------------------------------------------

void MovieMgr::playURL(const std::string& url) {
  mpParameters_.reset();
  start(url);
}

void MovieMgr::playURLWithParameters(const std::string& url, const PlistValue& parameters) {
  mpParameters_ = parameters;
  start(url);
  if (moviePlayer_)
    moviePlayer_->scalingMode = static_cast<int>(parameters["scalingMode"].asInteger());
}

void MovieMgr::start(const std::string& url) {
  // A movie started over another replaces it without telling its end.
  if (moviePlayer_) clearMoviePlayer();
  isDismissed = false;
  urlString_ = url;
  if (url.empty()) {
    reportAssertion("Assert");  // no player can be made for nothing
    return;
  }
  moviePlayer_ = create<MoviePlayer>(moviePath(url));
  moviePlayer_->setDelegate(this);
  moviePlayer_->prepareToPlay();
  moviePlayer_->controlsShown = !controlsHidden;
  moviePlayer_->fullscreen = true;
  layout_ = MovieViewLayout{Vector{frame_.w / 2, frame_.h / 2}, frame_.w, frame_.h};
  viewOnCanvas_ = true;
  if (waitsForFrames_) moviePlayer_->waitUntilLoaded(kLoadWait);
}

void MovieMgr::moviePlayerLoadStateChanged(MoviePlayer* player) {
  if (player != moviePlayer_.get() || player->loadState() == MoviePlayer::LOAD_STATE_UNKNOWN)
    return;
  layOutPlayerView();
  moviePlayer_->play();
  addTouchOverlay();
  if (delegate_ != nullptr) delegate_->moviePlaybackStarted(urlString_);
}

// The player's view covers the window, upright.
void MovieMgr::layOutPlayerView() { layout_ = windowLayout(); }

MovieViewLayout MovieMgr::windowLayout() {
  const float w = REAL_SCREEN_WIDTH;
  const float h = REAL_SCREEN_HEIGHT;
  return MovieViewLayout{Vector{w / 2, h / 2}, w, h};
}

void MovieMgr::addTouchOverlay() { overlay_ = controlsHidden && controls_ == nullptr; }

// --- Dismissing and finishing ----------------------------------------------------------

void MovieMgr::dismiss() {
  if (isDismissed) return;
  if (!fadeOnDismiss) {
    stop();
  } else {
    fadeStart_ = TimerQueue::shared().now();
    TimerQueue::shared().schedule(this, kFadeTag, kFadeDuration,
                                  [this] { animationDidStopFinished(); });
  }
  isDismissed = true;
}

void MovieMgr::animationDidStopFinished() { stop(); }

void MovieMgr::stop() {
  if (moviePlayer_) moviePlayer_->stop();
  moviePlayBackDidFinish(nullptr);
}

void MovieMgr::moviePlayBackDidFinish(MoviePlayer* player) {
  if (!moviePlayer_ || (player != nullptr && player != moviePlayer_.get())) return;
  clearMoviePlayer();
  // The URL and parameters go before the delegate hears, so a movie it
  // starts from its callback keeps its own; a deferred end keeps the URL
  // until it has been told.
  std::string url = std::move(urlString_);
  urlString_.clear();
  mpParameters_.reset();
  if (!applicationIsMinimized) {
    tellDelegate(url);
  } else {
    shouldSignalDelegate = true;
    urlString_ = std::move(url);
  }
}

void MovieMgr::clearMoviePlayer() {
  TimerQueue::shared().cancel(this, kFadeTag);
  fadeStart_.reset();
  viewOnCanvas_ = false;
  overlay_ = false;
  moviePlayer_->setDelegate(nullptr);
  moviePlayer_ = nullptr;
}

void MovieMgr::tellDelegate(const std::string& url) {
  if (delegate_ != nullptr) delegate_->moviePlaybackFinished(url);
}

// --- The application going and coming back ----------------------------------------------

void MovieMgr::applicationWillResignActive() {
  applicationIsMinimized = true;
  // The platform's player pauses while its application is in the background.
  if (moviePlayer_) moviePlayer_->pause();
}

void MovieMgr::continuePlayback() {
  applicationIsMinimized = false;
  if (shouldSignalDelegate) {
    shouldSignalDelegate = false;
    const std::string url = std::move(urlString_);
    urlString_.clear();
    tellDelegate(url);
  }
  if (moviePlayer_ && moviePlayer_->playbackState() == MoviePlayer::PLAYBACK_STATE_PAUSED) {
    moviePlayer_->play();
  }
  if (!urlString_.empty() && moviePlayer_ &&
      moviePlayer_->playbackState() == MoviePlayer::PLAYBACK_STATE_STOPPED) {
    const std::string url = urlString_;
    const std::optional<PlistValue> parameters = mpParameters_;
    clearMoviePlayer();
    if (parameters) {
      playURLWithParameters(url, *parameters);
    } else {
      playURL(url);
    }
  }
}

// --- Canvas hooks -----------------------------------------------------------------------

float MovieMgr::opacity() const {
  if (!fadeStart_) return 1;
  const double t = (TimerQueue::shared().now() - *fadeStart_) / kFadeDuration;
  return static_cast<float>(std::clamp(1.0 - t, 0.0, 1.0));
}

// The screen of the controls covers the canvas while they are set: black
// where no movie plays (between movies, while an ad is asked for).
void MovieMgr::drawOverCanvas() {
  if (!drawMovie() && controls_ != nullptr) {
    drawMovieView(windowLayout(), MoviePicture{}, MoviePlayer::SCALING_MODE_NONE, 1);
  }
  if (controls_ != nullptr) controls_->drawOverMovie();
}

bool MovieMgr::drawMovie() {
  if (!moviePlayer_ || !viewOnCanvas_) return false;
  Ref<MoviePlayer> player = moviePlayer_;
  if (waitsForFrames_) player->waitForFrameAt(player->currentPlaybackTime(), kFrameWait);
  player->update();
  const float alpha = opacity();
  if (alpha <= 0) return false;
  const MoviePicture picture{player->textureName(), player->pictureWidth(), player->pictureHeight(),
                             player->maxS(), player->maxT()};
  drawMovieView(layout_, picture, uprightScalingMode(player->scalingMode), alpha);
  return true;
}

bool MovieMgr::interceptTouches(const TouchSet& touches) {
  if (controls_ != nullptr) {
    controls_->movieTouches(touches);
    return true;
  }
  if (!viewOnCanvas_) return false;
  for (const Touch& touch : touches) {
    if (overlay_ && touch.phase == TOUCH_PHASE_BEGAN) {
      dismiss();
      break;
    }
  }
  return true;
}
