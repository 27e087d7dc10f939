#pragma once

#include <optional>
#include <string>

#include "platform/PlistValue.h"
#include "tillerkit/base/FrameworkTypes.h"
#include "tillerkit/base/Object.h"
#include "tillerkit/core/CanvasOverlay.h"
#include "tillerkit/core/Touch.h"
#include "tillerkit/media/MovieControls.h"
#include "tillerkit/media/MovieMgrDelegate.h"
#include "tillerkit/media/MoviePlayer.h"
#include "tillerkit/media/MovieView.h"

// Plays a full-screen movie (a file of the resource folder or an https URL)
// over the GL canvas, lets a touch anywhere skip it (fading it out over
// 0.3 s), and tells its delegate once the movie has ended, but only while
// the application is active: an end that comes while it is in the
// background is told when it becomes active again. One manager serves every
// movie; main thread only.
//
//   movies.setDelegate(menu);
//   movies.playURL("intro.mov");   // menu->moviePlaybackFinished("intro.mov") later
//
// The canvas draws the movie with drawOverCanvas() after its own views, every
// frame, and hands its touches to interceptTouches() first. The application
// calls applicationWillResignActive() and continuePlayback() from its
// resign-active and become-active handlers.
class MovieMgr : public Object, public MoviePlayerDelegate, public CanvasOverlay {
 public:
  // Seconds of the fade of a skipped movie.
  static constexpr double kFadeDuration = 0.3;

  // A view of SCREEN_WIDTH x SCREEN_HEIGHT at the origin. A window cannot be
  // turned in the player's hands, so a movie is shown upright: a landscape
  // movie keeps its shape across the window's width, black above and below.
  MovieMgr();
  ~MovieMgr() override;

  // A path relative to the resource folder (or absolute), or a URL beginning
  // with "http" (only https is opened, or plain http to this machine).
  void playURL(const std::string& url);
  // The same with playing parameters: "scalingMode" (a MoviePlayer scaling
  // mode).
  void playURLWithParameters(const std::string& url, const PlistValue& parameters);
  // Skips the movie (the touch overlay's action): fades it out, or stops it
  // at once without fadeOnDismiss. Only the first call counts.
  void dismiss();
  // Stops the movie and finishes it.
  void stop();
  // The end of the fade.
  void animationDidStopFinished();

  void setControlsHidden(bool hidden) { controlsHidden = hidden; }
  // Drawn over the movie and given every touch of the canvas while set (not
  // owned: the owner clears it before it goes away); their screen covers the
  // canvas, black where no movie plays. A movie with controls has no
  // skip-on-touch overlay.
  void setControls(MovieControls* controls) { controls_ = controls; }
  MovieControls* controls() const { return controls_; }
  void setFadeOnDismiss(bool fade) { fadeOnDismiss = fade; }
  MovieMgrDelegate* delegate() const { return delegate_; }
  // Not retained: its owner clears it before it goes away.
  void setDelegate(MovieMgrDelegate* delegate) { delegate_ = delegate; }

  // --- Platform notifications ---
  void moviePlayerLoadStateChanged(MoviePlayer* player) override;
  void moviePlayBackDidFinish(MoviePlayer* player) override;
  void movieScalingModeDidChange() {}
  void applicationWillResignActive();
  void continuePlayback();

  // --- Canvas hooks ---
  // Draws the movie over what the canvas drew (nothing when no movie is up).
  void drawOverCanvas() override;
  // True when a movie covers the canvas: its touches are the movie's, and a
  // touch going down on the overlay skips it. The canvas then passes them
  // to nobody else.
  bool interceptTouches(const TouchSet& touches) override;
  // Makes starting and drawing wait for the movie's frames (tests and
  // fixed-step runs, where each frame must show what is due).
  void setWaitsForFrames(bool waits) { waitsForFrames_ = waits; }

  // --- State ---
  MoviePlayer* moviePlayer() const { return moviePlayer_.get(); }
  bool hasOverlay() const { return overlay_; }
  bool isViewOnCanvas() const { return viewOnCanvas_; }
  // 1, falling to 0 over the fade of a skipped movie.
  float opacity() const;
  Rectangle frame() const { return frame_; }
  const MovieViewLayout& playerViewLayout() const { return layout_; }
  const std::string& urlString() const { return urlString_; }

  bool controlsHidden = true;
  bool fadeOnDismiss = true;
  bool isDismissed = false;
  bool applicationIsMinimized = false;
  bool shouldSignalDelegate = false;

 private:
  void start(const std::string& url);
  void layOutPlayerView();
  static MovieViewLayout windowLayout();
  // Draws the movie; false when none shows.
  bool drawMovie();
  void addTouchOverlay();
  void clearMoviePlayer();
  void tellDelegate(const std::string& url);

  Ref<MoviePlayer> moviePlayer_;
  bool overlay_ = false;
  bool viewOnCanvas_ = false;
  MovieMgrDelegate* delegate_ = nullptr;
  MovieControls* controls_ = nullptr;
  std::string urlString_;
  std::optional<PlistValue> mpParameters_;
  Rectangle frame_;
  MovieViewLayout layout_;
  std::optional<double> fadeStart_;
  bool waitsForFrames_ = false;
};
