/*
 * Drives the application frame by frame and routes touches to whichever controller is current. A
 * timer tick, or the loop it enters, reaches runFrame through operateCurrentMVC, which catches a
 * standard exception and puts the drawing state back before the next frame. Reports from
 * controllers decide the current one, and both frames and touches do nothing for controllers while
 * there is none. The suspension flag gates frames and touches except cancellations, while the
 * transition's end time decides whether a frame updates the controller and whether it draws the
 * view or the captured screens.
 */
#include "tillerkit/app/RootController.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <exception>

#include "platform/gl/GLBackend.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/app/ApplicationHost.h"
#include "tillerkit/app/GLCanvas.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/Selector.h"
#include "tillerkit/core/ApplicationSettings.h"
#include "tillerkit/core/Timer.h"
#include "tillerkit/support/Grabber.h"
#include "tillerkit/support/Texture2D.h"
#include "tillerkit/visual/View.h"

namespace {

// What the frame loop needs of the settings; the base defaults when the
// application has none.
bool settingBool(int key, bool fallback) {
  ApplicationSettings* settings = Application::sharedAppSettings();
  return settings != nullptr ? settings->getBool(key) : fallback;
}

int settingInt(int key, int fallback) {
  ApplicationSettings* settings = Application::sharedAppSettings();
  return settings != nullptr ? settings->getInt(key) : fallback;
}

// 1 / SETTING_FPS in single precision; a rate that is not positive is
// reported and 60 is used.
float frameInterval() {
  // At 60 frames per second the result is about 0.0167 seconds. The check keeps zero out of the
  // division.
  int fps = settingInt(SETTING_FPS, 60);
  if (fps <= 0) {
    reportAssertion("Assert");
    fps = 60;
  }
  return 1.0f / static_cast<float>(fps);
}

}  // namespace

RootController::RootController(ViewController* parent)
    : ViewController(parent), timer_(create<Timer>()), screenGrabber_(create<Grabber>()) {
  timer_->setTarget(this);
  if (settingBool(SETTING_TIMER_LOOP, true)) {
    timer_->setTimerInterval(frameInterval());
    timer_->setSelector(Selector::of(&RootController::operateCurrentMVC));
  } else {
    // Here the timer only serves to enter runLoop, which stops it as its first step.
    timer_->setTimerInterval(0);
    timer_->setSelector(Selector::of(&RootController::runLoop));
  }
}

RootController::~RootController() {
  timer_->stopTimer();
  // The timer is reference counted and could outlive this object, so it must not keep a target
  // that is gone.
  timer_->setTarget(nullptr);
}

void RootController::activate() {
  ViewController::activate();
  // Started last, because a tick that finds no current controller reports an assertion.
  timer_->startTimer();
}

void RootController::runLoop() {
  // Without this the timer could request further ticks while the loop below is already producing
  // frames. The call then stays here until the host stops; with no host, no frame is run.
  timer_->stopTimer();
  ApplicationHost* host = ApplicationHost::current();
  while (host != nullptr && host->runLoopTurn()) {
    operateCurrentMVC();
  }
}

// --- One frame --------------------------------------------------------------------

void RootController::operateCurrentMVC() {
  try {
    runFrame();
  } catch (const std::exception& e) {
    exceptionDescription(e);
    restoreDrawingState();
  }
}

void RootController::runFrame() {
  if (suspended_) {
    return;
  }
  // currentController_ does not retain, so this reference keeps the controller alive even if its
  // own update leads to its release.
  Ref<ViewController> controller = currentController_;
  if (!controller) {
    reportAssertion("Assert");
    return;
  }
  // Runs during a transition too, since the transition's progress and end are measured against
  // lastTime(). Only update() is held back until transitionTime_ is -1 again.
  controller->calculateTimeDelta();
  if (transitionTime_ == -1) {
    controller->update();
  }
  if (deactivateCurrentController_) {
    // Cleared before the call, so an exception there does not repeat the deactivation, and a new
    // request made during it is kept. A request raised by update() above is served in this same
    // frame, once update() has returned.
    deactivateCurrentController_ = false;
    controller->deactivateImmediately();
  }
  Ref<ViewController> shown = currentController_;  // the parent, after a deactivation
  // With no active view nothing is drawn or presented, and a running transition is not ended
  // either.
  if (!shown || shown->activeViewID() == -1) return;
  if (drawing_) {
    drawFrame(*shown);
  } else if (transitionTime_ != -1 && transitionTime_ < shown->lastTime()) {
    endTransition();
  }
}

void RootController::endTransition() {
  transitionTime_ = -1;
  // Drops captures made ahead as well as the two in use, so the next transition has to prepare its
  // own.
  releaseScreenImages();
}

void RootController::drawFrame(ViewController& controller) {
  // applyLandscape multiplies onto the current matrix; without this pair the rotation would build
  // up from frame to frame.
  gl().pushMatrix();
  applyLandscape();
  if (transitionTime_ == -1) {
    if (Ref<View> view = controller.activeView()) {
      view->draw();
    }
  } else {
    drawViewTransition();
    // Tested after drawing, so the finished state is shown once. With a 0.3 second delay begun at
    // 10.0 the end is 10.3; a frame at 10.31 draws with progress clamped to 1, then ends it.
    if (transitionTime_ < controller.lastTime()) endTransition();  // its last frame
  }
  GLCanvas* canvas = Application::sharedCanvas();
  if (settingBool(SETTING_SHOW_FPS, true)) {
    controller.calculateFPS();
    if (canvas != nullptr) {
      canvas->drawFPS(controller.frameRate());
    }
  }
  if (canvas != nullptr) {
    canvas->swapBuffers();
  }
  gl().popMatrix();
}

// An exception may leave matrices pushed by the elements, the screen capture's
// framebuffer bound, and texturing, blending, clipping or extra arrays on.
void RootController::restoreDrawingState() {
  // popMatrix and loadIdentity act on the selected stack, so the mode comes first. A depth of 3
  // takes two pops; popping the last matrix would be a GL error.
  gl().matrixMode(GL_MODELVIEW);
  GLint depth = 1;
  gl().getIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  for (; depth > 1; --depth) {
    gl().popMatrix();
  }
  gl().loadIdentity();
  if (GLCanvas* canvas = Application::sharedCanvas()) {
    gl().bindFramebufferOES(GL_FRAMEBUFFER_OES, canvas->viewFramebuffer());
  }
  // While a buffer is bound, GL reads array pointers as offsets into it, which would break drawing
  // from client memory.
  gl().bindBuffer(GL_ARRAY_BUFFER, 0);
  gl().disable(GL_TEXTURE_2D);
  gl().disable(GL_BLEND);
  gl().disable(GL_SCISSOR_TEST);
  gl().disableClientState(GL_COLOR_ARRAY);
  gl().disableClientState(GL_POINT_SIZE_ARRAY_OES);
  gl().enableClientState(GL_VERTEX_ARRAY);
  gl().enableClientState(GL_TEXTURE_COORD_ARRAY);
  gl().color4f(1, 1, 1, 1);
}

void RootController::applyLandscape() {
  const int orientation = settingInt(SETTING_ORIENTATION, ORIENTATION_PORTRAIT);
  const float rw = REAL_SCREEN_WIDTH;
  const float rh = REAL_SCREEN_HEIGHT;
  float angle = 0;
  switch (orientation) {
    case ORIENTATION_PORTRAIT_UPSIDE_DOWN: angle = 180; break;
    case ORIENTATION_LANDSCAPE_LEFT: angle = -90; break;
    case ORIENTATION_LANDSCAPE_RIGHT: angle = 90; break;
    default: return;
  }
  // GL applies the last call first: content is centred on the origin, turned, then moved to the
  // screen's centre. On a 320 by 480 screen turned by 90, content point (0, 0) becomes (-240,
  // -160), then (160, -240), and lands at (320, 0).
  gl().translatef(rw * 0.5f, rh * 0.5f, 0);
  gl().rotatef(angle, 0, 0, 1);
  if (orientation == ORIENTATION_PORTRAIT_UPSIDE_DOWN) {
    gl().translatef(rw * -0.5f, rh * -0.5f, 0);
  } else {
    // Content turned sideways is rh wide and rw high, so the halves swap.
    gl().translatef(rh * -0.5f, rw * -0.5f, 0);
  }
}

// --- Controllers ------------------------------------------------------------------

void RootController::setCurrentController(ViewController* controller) {
  currentController_ = controller;
  if (controller != nullptr) {
    // The rate is read from the settings again at each change of controller.
    controller->setIdealDelta(frameInterval());
  }
}

void RootController::onControllerActivated(ViewController* controller) {
  setCurrentController(controller);
}

void RootController::onControllerUnpaused(ViewController* controller) {
  setCurrentController(controller);
}

void RootController::onControllerDeactivated(ViewController* /*controller*/) {
  // Clears the current controller whichever one reports, so a successor must report its activation
  // or unpausing after this.
  setCurrentController(nullptr);
}

void RootController::onControllerPaused(ViewController* /*controller*/) {
  setCurrentController(nullptr);
}

void RootController::onControllerDeactivationRequest(ViewController* /*controller*/) {
  // Only sets a flag, so the controller is not torn down in the middle of its own update.
  deactivateCurrentController_ = true;
}

// --- Suspension ---------------------------------------------------------------------

void RootController::suspend() {
  if (suspended_) {
    reportAssertion("Assert");
  }
  // Suspensions are not counted: after two calls, a single resume() lets frames run again.
  suspended_ = true;
}

void RootController::resume() {
  if (!suspended_) {
    reportAssertion("Assert");
  }
  if (currentController_ != nullptr) {
    // Keeps the time spent suspended from reaching the controller as one large step.
    currentController_->resetLastTime();
  }
  suspended_ = false;
}

// --- Touches ------------------------------------------------------------------------

void RootController::touchesBeganWithEvent(const TouchSet& touches, const TouchEvent& event) {
  if (!suspended_) {
    forwardTouches(TOUCH_PHASE_BEGAN, touches, event);
  }
}

void RootController::touchesMovedWithEvent(const TouchSet& touches, const TouchEvent& event) {
  if (!suspended_) {
    forwardTouches(TOUCH_PHASE_MOVED, touches, event);
  }
}

void RootController::touchesEndedWithEvent(const TouchSet& touches, const TouchEvent& event) {
  if (!suspended_) {
    forwardTouches(TOUCH_PHASE_ENDED, touches, event);
  }
}

void RootController::touchesCancelledWithEvent(const TouchSet& touches, const TouchEvent& event) {
  // Passed on even while suspended, so a touch begun before the suspension can still be closed.
  forwardTouches(TOUCH_PHASE_CANCELLED, touches, event);
}

// While the root itself is current it follows the touches as any controller
// does (its own override would hand them straight back to it).
void RootController::forwardTouches(TouchPhase phase, const TouchSet& touches,
                                    const TouchEvent& event) {
  // Holds the target through the call, since handling a touch may change the current controller or
  // release it.
  Ref<ViewController> target = currentController_;
  if (!target) {
    return;
  }
  ViewController& to = *target;
  const bool own = target.get() == this;
  try {
    switch (phase) {
      case TOUCH_PHASE_BEGAN:
        own ? ViewController::touchesBeganWithEvent(touches, event)
            : to.touchesBeganWithEvent(touches, event);
        break;
      case TOUCH_PHASE_MOVED:
        own ? ViewController::touchesMovedWithEvent(touches, event)
            : to.touchesMovedWithEvent(touches, event);
        break;
      case TOUCH_PHASE_ENDED:
        own ? ViewController::touchesEndedWithEvent(touches, event)
            : to.touchesEndedWithEvent(touches, event);
        break;
      default:
        own ? ViewController::touchesCancelledWithEvent(touches, event)
            : to.touchesCancelledWithEvent(touches, event);
        break;
    }
  } catch (const std::exception& e) {
    // The exception stops here and the rest of this touch event's handling is lost; drawing state
    // is left as it is.
    exceptionDescription(e);
  }
}

// --- Alerts ---------------------------------------------------------------------------

void RootController::showAlertWithTitleAndMessageOfType(const std::string& /*title*/,
                                                        const std::string& /*message*/,
                                                        int /*type*/) {}

void RootController::alertViewClickedButtonAtIndex(Object* /*alertView*/, int /*buttonIndex*/) {}

// Returns at once despite its name, so callers cannot rely on it to wait for an answer.
void RootController::showBlockingAlertWithTitleAndMessageOfType(const std::string& /*title*/,
                                                                const std::string& /*message*/,
                                                                int /*type*/) {}
