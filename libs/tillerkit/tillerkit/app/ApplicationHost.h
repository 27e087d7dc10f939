#pragma once

#include <memory>
#include <string>

#include "platform/Clock.h"
#include "platform/FrameClock.h"
#include "platform/LaunchOptions.h"
#include "platform/WindowEvents.h"
#include "tillerkit/base/FrameworkTypes.h"

class Application;
struct AudioOutput;
class PendingAudioOutput;
class Window;
struct DeviceProfile;

// The platform application around an Application: the device's main screen,
// the run loop and the status bar.
//
// Each turn of the run loop is one display refresh, 60 a second (or as fast
// as the machine can with a fixed step): the clock of the main thread's timer
// queue moves on by whole refreshes of the time that passed (exactly one in a
// fixed-step run), the window's events are delivered (touches to the canvas,
// focus changes as resign / become active), the work posted to the main thread
// runs, then the timers that are due, among them the root controller's frame
// timer. In a fixed-step run a background resource batch is finished before
// the next frame, so its results arrive in a known frame.
//
// While it lives the host owns the clock of TimerQueue::shared(). Main
// thread only; one host at a time.
class ApplicationHost : public WindowEvents {
public:
  // One display refresh as the frame timer sees it: 1/60 s in single
  // precision, the precision of the frame interval (1 / SETTING_FPS), so a
  // 60 Hz frame timer fires at every refresh.
  static constexpr double kRefreshSeconds = 1.0f / 60.0f;

  explicit ApplicationHost(const LaunchOptions& options);
  ~ApplicationHost() override;

  ApplicationHost(const ApplicationHost&) = delete;
  ApplicationHost& operator=(const ApplicationHost&) = delete;

  // The host alive now, or null.
  static ApplicationHost* current();

  // The whole run: launch, refreshes until the window is closed or the frame
  // count of the options is reached, the screenshot the options ask for, and
  // termination. Answers the exit status: 0, or 1 when the launch failed (the
  // reason is printed on standard error) or the screenshot could not be
  // written; else the status the application ended the run with.
  int run(Application& app);

  // --- The parts of run ---
  // Opens the device's window ahead of the launch, so that a run without a
  // display stops before the application reads or writes anything; false
  // (launchError() says why) when it cannot be opened.
  bool openWindow();
  // Starts opening the default sound output on a thread of its own, so that
  // it is ready when the application makes its sound manager without holding
  // up the window and the first frame.
  void openSoundOutput();
  // Launches the application; false (launchError() says why) when it could
  // not go on.
  bool launch(Application& app);
  // One display refresh.
  void runFrame();
  // One turn of the run loop without the frame timer, for the root
  // controller's own frame loop; false once the host is stopping.
  bool runLoopTurn();
  void terminate();
  // The window was closed or the frame count is reached.
  bool shouldStop() const;

  // --- The device ---
  const DeviceProfile& device() const { return *options_.device; }
  // The main screen's size in points, portrait.
  Rectangle mainScreenBounds() const;
  float mainScreenScale() const;
  bool isTablet() const;

  const LaunchOptions& options() const { return options_; }
  int framesRun() const { return frames_; }
  // The clock of the timer queue and of the controllers' frame clocks.
  ManualClock& clock() { return clock_; }
  const std::string& launchError() const { return launchError_; }

  // --- What the application tells the platform ---
  // The window opened ahead of the launch, or else a new one; nullptr (with
  // `error` saying why) when it cannot be opened.
  std::unique_ptr<Window> takeWindow(std::string& error);
  // The sound output opened ahead (waiting for it if need be), or else an
  // empty one: the sound manager opens the default device itself.
  AudioOutput takeSoundOutput();
  // The launch cannot go on (no window).
  void failLaunch(const std::string& error) { launchError_ = error; }
  // The status bar is not drawn on this platform; its state is only kept.
  void setStatusBarHidden(bool hidden) { statusBarHidden_ = hidden; }
  bool statusBarHidden() const { return statusBarHidden_; }
  // The platform's interface orientation (1 portrait, 2 upside down, 3 and 4
  // landscape).
  void setStatusBarOrientation(int orientation) { statusBarOrientation_ = orientation; }
  int statusBarOrientation() const { return statusBarOrientation_; }

  // --- The window's events ---
  void touchBegan(int slot, float x, float y) override;
  void touchMoved(int slot, float x, float y) override;
  void touchEnded(int slot, float x, float y) override;
  void touchCancelled(int slot, float x, float y) override;
  void activeChanged(bool active) override;
  void quitRequested() override { quit_ = true; }
  // Typed text and its editing keys go to the text field that has the focus.
  void textTyped(const std::string& utf8) override;
  void keyPressed(WindowKey key) override;
  // The application ends the run after this frame with this exit status.
  void finishRun(int status) {
    exitStatus_ = status;
    quit_ = true;
  }
  // The status a run ends with unless something fails (0 at first).
  void setExitStatus(int status) { exitStatus_ = status; }

private:
  std::unique_ptr<Window> openWindowFor(std::string& error) const;
  void advanceClock();
  // Events, main-thread work and due timers.
  void turnRunLoop();
  // The command line's scripted swipe, one step per frame.
  void playScriptedSwipe();
  bool writeScreenshot();

  LaunchOptions options_;
  std::unique_ptr<Window> window_;  // opened ahead, until the application takes it
  std::unique_ptr<PendingAudioOutput> soundOutput_;  // likewise
  FrameClock frameClock_;
  ManualClock clock_;
  double elapsed_ = 0;       // the time the frame clock reported, summed
  long long refreshes_ = 0;  // refreshes the clock has moved by
  Application* app_ = nullptr;
  bool quit_ = false;
  int exitStatus_ = 0;
  int frames_ = 0;
  std::string launchError_;
  bool statusBarHidden_ = false;
  int statusBarOrientation_ = 1;
};
