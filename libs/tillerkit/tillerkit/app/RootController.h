#pragma once

#include <string>
#include <vector>

#include "tillerkit/app/ViewController.h"
#include "tillerkit/core/SuspendState.h"
#include "tillerkit/core/TouchDelegate.h"

class Grabber;
class Texture2D;
class Timer;
class View;

// How the screen changes when a controller hides one view and shows another.
enum ViewTransition : int {
  TRANSITION_NONE = -1,
  TRANSITION_SLIDE_LEFT =
      0,  // the old screen leaves to the left, the new one enters from the right
  TRANSITION_SLIDE_RIGHT = 1,
  TRANSITION_SLIDE_UP = 2,
  TRANSITION_SLIDE_DOWN = 3,
  TRANSITION_FADE_BLACK = 4,  // the old screen fades to black, then the new one from black
  TRANSITION_FADE_WHITE = 5,
  TRANSITION_CROSSFADE = 6,
};

// The controller at the top of the controller tree. Its frame timer runs one
// frame per tick on the current controller (the innermost active, unpaused
// one): the frame clock, update, a deactivation requested during the previous
// frame, then drawing and presenting the shown view, or the running
// transition between two captured screens. An exception raised by a frame
// ends that frame; the next one runs normally.
//
// It takes the canvas's touches and forwards them to the current controller,
// stops frames and touches while the application is suspended, and captures
// the old and new screens into textures when a transition kind is set.
//
// The frame loop runs at the bottom of the model-view matrix stack, with the
// canvas's framebuffer bound. Main thread only.
class RootController : public ViewController, public TouchDelegate, public SuspendState {
public:
  // Duration of a transition unless set otherwise, in seconds.
  static constexpr float kDefaultTransitionDelay = 0.3f;

  // Reads the frame rate and the kind of loop from the application's
  // settings; the frame timer starts at activate().
  explicit RootController(ViewController* parent);
  ~RootController() override;

  // One frame.
  void operateCurrentMVC();
  // Turns the model-view matrix for the screen's orientation.
  void applyLandscape();

  // --- Transitions ---
  // The kind used by every later view change, until changed. The screen
  // captures are made when a view change needs them and freed when its
  // transition ends (or when the kind is set to none); a screen that was not
  // captured (hidden while no kind was set) is black.
  void setViewTransition(int kind);
  int viewTransition() const { return viewTransition_; }
  void setViewTransitionDelay(float seconds) { transitionDelay_ = seconds; }
  float transitionDelay() const { return transitionDelay_; }
  void setTransitionDelay(float seconds) { transitionDelay_ = seconds; }
  // Draws the running transition at the current controller's time.
  void drawViewTransition();
  // Whether a transition is running.
  bool isTransitionRunning() const { return transitionTime_ != -1; }
  // The screen captures held (0 to 2): the old screen's from its hiding, the
  // new one's from its showing, both to the end of the transition (a fade
  // lets the old one go halfway, where it stops showing); and those made
  // ahead.
  int heldScreenImages() const {
    return (prevScreenImage_ ? 1 : 0) + (nextScreenImage_ ? 1 : 0) +
           static_cast<int>(preparedScreenImages_.size());
  }
  // Makes one capture of the next transition ahead of it, its GL storage
  // included (up to the two a transition takes), so that the frame that
  // starts the transition does not: for a screen that knows a transition is
  // coming and has frames with time to spare before it. They go at the end
  // of the transition that takes them.
  void prepareScreenImage();
  // Draws the fade once from a capture made ahead, beyond the screen's edge
  // (nothing shows), so that the context sets up its drawing of the fade (a
  // software renderer compiles code for each new combination of drawing
  // state) in such a frame instead of the fade's first.
  void prepareFadeDrawing();
  // Draws `view` into a capture made ahead, as a screen change captures a
  // screen (a capture is cleared when it is taken), so that the context sets
  // up the drawing `view` makes in such a frame instead of the change's.
  void prepareCaptureDrawing(View* view);

  // --- Life cycle ---
  // Becomes the current controller, then starts the frame timer.
  void activate() override;
  // The own frame loop (when the settings turn the frame timer off): frames
  // follow each other, each after one turn of the host's run loop, until the
  // host stops.
  void runLoop();
  Grabber* getScreenGrabber() { return screenGrabber_.get(); }

  // --- Reports of the controllers ---
  void onControllerActivated(ViewController* controller);
  void onControllerDeactivated(ViewController* controller);
  void onControllerPaused(ViewController* controller);
  void onControllerUnpaused(ViewController* controller);
  void onControllerDeactivationRequest(ViewController* controller);
  // Captures the new screen and starts a transition.
  void onControllerViewShow(View* view);
  // Captures the old screen.
  void onControllerViewHide(View* view);

  // --- Suspension ---
  bool isSuspended() const override { return suspended_; }
  virtual void suspend();
  // The current controller's next delta is 0.
  virtual void resume();

  // --- Touches (from the canvas), forwarded to the current controller ---
  void touchesBeganWithEvent(const TouchSet& touches, const TouchEvent& event) override;
  void touchesMovedWithEvent(const TouchSet& touches, const TouchEvent& event) override;
  void touchesEndedWithEvent(const TouchSet& touches, const TouchEvent& event) override;
  void touchesCancelledWithEvent(const TouchSet& touches, const TouchEvent& event) override;

  // --- Alerts: none is shown ---
  virtual void showAlertWithTitleAndMessageOfType(const std::string& title,
                                                  const std::string& message, int type);
  virtual void alertViewClickedButtonAtIndex(Object* alertView, int buttonIndex);
  virtual void showBlockingAlertWithTitleAndMessageOfType(const std::string& title,
                                                          const std::string& message, int type);

  // Makes the controller current (null: none) and sets its ideal delta.
  void setCurrentController(ViewController* controller);

  // While off, frames update the controllers but draw and present nothing (a
  // screen transition still ends on time): for runs that only wait for
  // animations to settle before a frame that is drawn again.
  void setDrawing(bool on) { drawing_ = on; }
  ViewController* getCurrentController() const { return currentController_; }

private:
  void runFrame();
  void drawFrame(ViewController& controller);
  void endTransition();
  // Puts back what the frame loop expects after a frame ended by an exception.
  void restoreDrawingState();
  void forwardTouches(TouchPhase phase, const TouchSet& touches, const TouchEvent& event);
  static Ref<Texture2D> createScreenImage();
  // One made ahead, or a new one.
  Ref<Texture2D> takeScreenImage();
  void releaseScreenImages();
  // Draws the view (none: black) into the texture through the grabber,
  // making the texture first when there is none.
  void captureScreen(View* view, Ref<Texture2D>& texture);
  void drawSlide(double progress);
  void drawFade(double progress);
  // The capture at x, mixed with the veil's grey (0 black, 1 white) by
  // `share`, in one opaque pass.
  void drawVeiled(Texture2D* capture, float veil, float share, int x);
  void drawCrossfade(double progress);

  ViewController* currentController_ = nullptr;  // not retained
  Ref<Timer> timer_;
  int viewTransition_ = TRANSITION_NONE;
  double transitionTime_ = -1;
  // The view hidden last; only tested for null (never dereferenced).
  View* previousView_ = nullptr;
  float transitionDelay_ = kDefaultTransitionDelay;
  Ref<Texture2D> prevScreenImage_;
  Ref<Texture2D> nextScreenImage_;
  std::vector<Ref<Texture2D>> preparedScreenImages_;
  Ref<Grabber> screenGrabber_;
  bool suspended_ = false;
  bool deactivateCurrentController_ = false;
  bool drawing_ = true;
};

// Draws the whole texture with its top-left corner at (x, y), its first row
// at the bottom: a capture of the framebuffer comes out upright.
void drawTextureAtPoint(Texture2D* texture, int x, int y);
