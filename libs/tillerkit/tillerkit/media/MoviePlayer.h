#pragma once

#include <GLES/gl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "tillerkit/base/Object.h"
#include "tillerkit/media/MovieDecoder.h"

class MovieAudio;
class MoviePlayer;

// What a movie player tells its owner, on the main thread (through the
// main-thread queue), like the platform's player notifications.
class MoviePlayerDelegate {
 public:
  virtual ~MoviePlayerDelegate() = default;
  // The movie has been opened (loadState() says whether it can play).
  virtual void moviePlayerLoadStateChanged(MoviePlayer* player) = 0;
  // The movie has played to its end, or could not be played at all.
  virtual void moviePlayBackDidFinish(MoviePlayer* player) = 0;
};

// Our stand-in for the platform's movie player. prepareToPlay() starts a
// worker thread that opens the movie (MovieDecoder) and decodes a few frames
// ahead; its sound goes to an OpenAL source as it is decoded. The picture is
// shown on the main thread: update(), once a frame, takes the frame due at
// the playback time and uploads it to a GL texture.
//
// Playback time follows the wall clock of the shared timer queue (so a test
// or a fixed-step run moves it by hand). stop() halts the movie for good.
class MoviePlayer : public Object {
 public:
  enum LoadState { LOAD_STATE_UNKNOWN = 0, LOAD_STATE_PLAYABLE = 1 };
  enum PlaybackState {
    PLAYBACK_STATE_STOPPED = 0,
    PLAYBACK_STATE_PLAYING = 1,
    PLAYBACK_STATE_PAUSED = 2
  };
  // How the picture fills the player's view.
  enum ScalingMode {
    SCALING_MODE_NONE = 0,         // its own size, centred
    SCALING_MODE_ASPECT_FIT = 1,   // as large as fits whole
    SCALING_MODE_ASPECT_FILL = 2,  // as small as covers the view
    SCALING_MODE_FILL = 3,         // stretched over the view
  };

  // A bundle file path, or a URL beginning with "http".
  explicit MoviePlayer(const std::string& url);
  ~MoviePlayer() override;

  const std::string& url() const { return url_; }
  // Not retained; its owner clears it before it goes away.
  void setDelegate(MoviePlayerDelegate* delegate) { delegate_ = delegate; }

  void prepareToPlay();
  void play();
  void pause();
  void stop();
  LoadState loadState() const;
  PlaybackState playbackState() const;
  // Seconds into the movie.
  double currentPlaybackTime() const;
  // The movie's length in seconds once it is opened; 0 before, and when its
  // file does not give it.
  double duration() const;

  int scalingMode = SCALING_MODE_ASPECT_FIT;
  bool controlsShown = false;
  bool fullscreen = false;

  // Main thread, once a frame: shows the frame due now; at the end of the
  // movie stops and tells the delegate.
  void update();

  // The picture shown: a GL texture (0 before the first frame), its size in
  // pixels and the texture coordinates where it ends.
  GLuint textureName() const { return texture_; }
  int pictureWidth() const { return shownWidth_; }
  int pictureHeight() const { return shownHeight_; }
  float maxS() const { return maxS_; }
  float maxT() const { return maxT_; }
  // The movie's sound source; 0 without sound.
  unsigned audioSource() const;

  // Waits up to `timeout` seconds until the movie is opened (or failed).
  bool waitUntilLoaded(double timeout);
  // Waits up to `timeout` seconds until the frame due at `time` is decoded
  // (or the movie has no more). For tests and for fixed-step runs, where
  // every frame must show what is due.
  bool waitForFrameAt(double time, double timeout);

 private:
  void runWorker();
  void decodeAhead(MovieDecoder& decoder);
  // Moves the frames due at `time` out of the queue; true when the shown
  // frame changed.
  bool presentUpToLocked(double time);
  void uploadShownFrame();
  double playbackTimeLocked() const;
  void post(void (MoviePlayerDelegate::*call)(MoviePlayer*));

  const std::string url_;
  MoviePlayerDelegate* delegate_ = nullptr;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::atomic<bool> quit_{false};
  std::thread worker_;
  // Guarded by mutex_:
  bool openDone_ = false;
  bool opened_ = false;
  bool decodeEnded_ = false;
  double mediaEnd_ = 0;  // where the last frame or piece of sound ends
  double duration_ = 0;
  std::deque<MovieVideoFrame> frames_;
  MovieVideoFrame shown_;
  bool shownChanged_ = false;
  std::unique_ptr<MovieAudio> audio_;
  PlaybackState state_ = PLAYBACK_STATE_STOPPED;
  double clockStart_ = 0;  // timer-queue time at which playback time was 0
  double position_ = 0;    // playback time while not playing

  // Main thread only:
  bool finishSent_ = false;
  GLuint texture_ = 0;
  int textureSide_[2] = {0, 0};
  int shownWidth_ = 0;
  int shownHeight_ = 0;
  float maxS_ = 0;
  float maxT_ = 0;
  // Posted notifications hold a weak copy, so they are dropped once the
  // player is gone.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
