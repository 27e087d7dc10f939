#pragma once

#include <optional>

#include "tillerkit/base/DynamicArray.h"
#include "tillerkit/base/FrameworkTypes.h"
#include "tillerkit/base/Object.h"
#include "tillerkit/core/Touch.h"

class View;

enum ControllerState : int {
  CONTROLLER_INACTIVE = 0,
  CONTROLLER_ACTIVE = 1,
  CONTROLLER_PAUSED = 2,
};

// Runs one screen: owns its views and its child controllers by small integer
// ids, shows at most one view and has at most one active child.
//
// Controllers form a tree under the root controller. Activating a child
// pauses the parent (hiding its view); when the child deactivates, the parent
// resumes and shows that view again. Only the innermost active controller is
// the root's current controller: it gets the frames (its clock, update) and
// the touches, of which it follows one at a time, handing its points in game
// coordinates to the shown view.
//
// Deactivation is deferred: deactivate() asks the root, and the next frame
// calls deactivateImmediately(). Broken preconditions are reported and the
// operation goes on. Main thread only.
class ViewController : public Object {
public:
  // Views and children live in sparse arrays made with this capacity and
  // over-allocation step.
  static constexpr int kArrayCapacity = 20;

  // A controller always has a parent, except the root (null).
  explicit ViewController(ViewController* parent);
  ~ViewController() override;

  // --- Life cycle ---
  virtual void activate();
  virtual void deactivate();
  virtual void deactivateImmediately();
  virtual void pause();
  virtual void unpause();
  // Updates the shown view by the frame's delta.
  virtual void update();

  // --- Frame clock (the root calls these once per frame) ---
  // The next delta will be 0.
  void resetLastTime();
  // delta = the time since the last frame (0 for the first one).
  void calculateTimeDelta();
  // Counts the frame toward the frame rate, measured every 0.1 s.
  void calculateFPS();
  // The absolute time the frame clocks read, in seconds: the clock of the
  // main thread's timer queue.
  static double absoluteTime();

  // --- Views ---
  virtual void addViewWithID(View* view, int viewID);
  virtual void deleteView(int viewID);
  // Deletes every view of a controller that shows none, so that what they
  // hold goes before the controller itself does.
  void deleteViews();
  virtual void hideActiveView();
  virtual void showView(int viewID);
  // The shown view; reported when none is shown.
  View* activeView();
  View* getView(int viewID);

  // --- Children ---
  virtual void addChildWithID(ViewController* child, int childID);
  virtual void deleteChild(int childID);
  virtual void deactivateActiveChild();
  virtual void activateChild(int childID);
  virtual void onChildDeactivated(int childID);
  // The active child; reported when none is active.
  ViewController* activeChild();
  ViewController* getChild(int childID);
  // Whether every child is inactive (empty slots count as inactive).
  bool checkNoChildsActive();

  // --- Touches ---
  // A canvas point (points) in game coordinates: doubled when the screen was
  // doubled for retina drawing, then turned for the screen's orientation.
  static Vector convertTouchForLandscape(Vector point);
  virtual void touchesBeganWithEvent(const TouchSet& touches, const TouchEvent& event);
  virtual void touchesMovedWithEvent(const TouchSet& touches, const TouchEvent& event);
  virtual void touchesEndedWithEvent(const TouchSet& touches, const TouchEvent& event);
  virtual void touchesCancelledWithEvent(const TouchSet& touches, const TouchEvent& event);

  // --- Readers ---
  int controllerState() const { return controllerState_; }
  int activeViewID() const { return activeViewID_; }
  int activeChildID() const { return activeChildID_; }
  float frameRate() const { return frameRate_; }
  float idealDelta() const { return idealDelta_; }
  void setIdealDelta(float seconds) { idealDelta_ = seconds; }
  double lastTime() const { return lastTime_; }
  float delta() const { return delta_; }
  ViewController* parent() const { return parent_; }

protected:
  // The slot of the touch being followed; none when no touch is followed.
  std::optional<int> activeTouch_;
  int controllerState_ = CONTROLLER_INACTIVE;
  int activeViewID_ = -1;
  Ref<DynamicArray> views_;
  int activeChildID_ = -1;
  Ref<DynamicArray> childs_;
  ViewController* parent_ = nullptr;  // not retained
  int pausedViewID_ = -1;
  float delta_ = 0;
  float idealDelta_ = 0;
  double lastTime_ = -1;
  int frames_ = 0;
  float accumDt_ = 0;
  float frameRate_ = 0;
};
