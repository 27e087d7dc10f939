/*
 * Moves a controller between inactive, active and paused, and keeps its shown view and active
 * child in step with that state. Activating a child pauses this controller, which remembers and
 * hides its view. When the child's deactivateImmediately() runs, it calls back into the parent,
 * which unpauses and shows the remembered view again. The root controller is told of each state
 * change and each view shown or hidden. In the ids of the shown view, paused view and active
 * child, -1 means none.
 */
#include "tillerkit/app/ViewController.h"

#include "platform/TimerQueue.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/app/RootController.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/Selector.h"
#include "tillerkit/visual/View.h"

namespace {

// The frame-rate measure is renewed once this much time has accumulated.
constexpr float kFPSMeasureSeconds = 0.1f;

// May return null, so each use below tests it and the state change still happens without a root.
RootController* root() { return Application::sharedRootController(); }

// What is stored under an id; null for an id never used, without a report.
Object* stored(const DynamicArray& array, int id) {
  // The range test also turns the "none" id -1 into null, so getView(-1) and getChild(-1) are
  // null.
  return id >= 0 && id < array.capacity() ? array.objectAtIndex(id) : nullptr;
}

}  // namespace

// Only stores the parent pointer. The parent finds this controller by id only after a separate
// addChildWithID().
ViewController::ViewController(ViewController* parent)
    : views_(create<DynamicArray>(kArrayCapacity, kArrayCapacity)),
      childs_(create<DynamicArray>(kArrayCapacity, kArrayCapacity)),
      parent_(parent) {}

ViewController::~ViewController() = default;

// --- Life cycle ---------------------------------------------------------------

void ViewController::activate() {
  if (controllerState_ != CONTROLLER_INACTIVE) {
    reportAssertion("Assert");
  }
  // Set before the root is told, because showView() expects an active controller and the callback
  // may lead there.
  controllerState_ = CONTROLLER_ACTIVE;
  if (RootController* r = root()) {
    r->onControllerActivated(this);
  }
}

// Changes no state here: the controller stays active or paused until deactivateImmediately() runs.
void ViewController::deactivate() {
  if (controllerState_ != CONTROLLER_ACTIVE && controllerState_ != CONTROLLER_PAUSED) {
    reportAssertion("Assert");
  }
  if (RootController* r = root()) {
    r->onControllerDeactivationRequest(this);
  }
}

void ViewController::deactivateImmediately() {
  if (controllerState_ != CONTROLLER_ACTIVE && controllerState_ != CONTROLLER_PAUSED) {
    reportAssertion("Assert");
  }
  Ref<Object> keepAlive = holdDuringCall(this);  // its parent may let it go
  // Must come before the parent is called at the end: its unpause() checks that no child is still
  // active or paused.
  controllerState_ = CONTROLLER_INACTIVE;
  if (activeViewID_ != -1) {
    hideActiveView();
  }
  // Has to run before onChildDeactivated(), whose unpause() resets the parent's active child id to
  // -1.
  if (parent_ != nullptr && parent_->getChild(parent_->activeChildID()) != this) {
    reportAssertion("Trying to deactivate child which is not marked as active by it's parent");
  }
  if (RootController* r = root()) {
    r->onControllerDeactivated(this);
  }
  if (parent_ != nullptr) {
    parent_->onChildDeactivated(parent_->activeChildID());
  }
}

void ViewController::pause() {
  if (controllerState_ != CONTROLLER_ACTIVE) {
    reportAssertion("Assert");
  }
  controllerState_ = CONTROLLER_PAUSED;
  if (RootController* r = root()) {
    r->onControllerPaused(this);
  }
  if (activeViewID_ != -1) {
    // Saved first, since hideActiveView() sets activeViewID_ to -1 and unpause() needs the id to
    // show the view again.
    pausedViewID_ = activeViewID_;
    hideActiveView();
  }
}

void ViewController::unpause() {
  if (controllerState_ != CONTROLLER_PAUSED) {
    reportAssertion("Assert");
  }
  // The state comes first because showView() below reports any state but active.
  controllerState_ = CONTROLLER_ACTIVE;
  if (!checkNoChildsActive()) {
    reportAssertion("Assert");
  }
  activeChildID_ = -1;
  if (RootController* r = root()) {
    r->onControllerUnpaused(this);
  }
  if (pausedViewID_ != -1) {
    showView(pausedViewID_);
  }
}

void ViewController::update() {
  if (activeViewID_ == -1) {
    return;
  }
  // The Ref holds the view through its own update, even if that update removes it from views_.
  if (Ref<View> view = getView(activeViewID_)) {
    view->update(delta_);
  }
}

// --- Frame clock ----------------------------------------------------------------

double ViewController::absoluteTime() { return TimerQueue::shared().now(); }

void ViewController::resetLastTime() { lastTime_ = -1; }

void ViewController::calculateTimeDelta() {
  const double now = absoluteTime();
  // Subtracts in double and narrows only the small difference, so a large clock value costs no
  // precision. With lastTime_ 10.00 and now 10.02 the delta is 0.02.
  delta_ = lastTime_ == -1 ? 0.0f : static_cast<float>(now - lastTime_);
  lastTime_ = now;
}

// Uses delta_, so calculateTimeDelta() must have run for this frame. With frames of 0.03 s the sum
// passes 0.1 at the fourth frame, giving 4 / 0.12, about 33.3 frames per second.
void ViewController::calculateFPS() {
  ++frames_;
  accumDt_ += delta_;
  if (accumDt_ > kFPSMeasureSeconds) {
    frameRate_ = static_cast<float>(frames_) / accumDt_;
    frames_ = 0;
    accumDt_ = 0;
  }
}

// --- Views ------------------------------------------------------------------------

void ViewController::addViewWithID(View* view, int viewID) {
  if (stored(*views_, viewID) != nullptr) {
    reportAssertion("Assert");
  }
  views_->setObjectAt(view, viewID);
}

void ViewController::deleteView(int viewID) {
  if (stored(*views_, viewID) == nullptr) {
    reportAssertion("Assert");
    return;
  }
  views_->setObjectAt(nullptr, viewID);
}

void ViewController::deleteViews() {
  if (activeViewID_ != -1) {
    reportAssertion("Assert");
    return;
  }
  views_->unsetAll();
}

View* ViewController::getView(int viewID) { return dynamic_cast<View*>(stored(*views_, viewID)); }

View* ViewController::activeView() {
  View* view = getView(activeViewID_);
  if (view == nullptr) {
    reportAssertion("Assert");
  }
  return view;
}

// The id is cleared last, so activeViewID_ still names the view while the root and the view are
// called. Callers check for -1 first.
void ViewController::hideActiveView() {
  Ref<View> view = getView(activeViewID_);
  if (RootController* r = root()) {
    r->onControllerViewHide(view);
  }
  if (view) {
    view->hide();
  }
  activeViewID_ = -1;
}

void ViewController::showView(int viewID) {
  if (controllerState_ != CONTROLLER_ACTIVE) {
    reportAssertion("Assert");
  }
  Ref<View> view = getView(viewID);
  if (!view) {
    reportAssertion("Assert");
  }
  if (activeViewID_ != -1) {
    if (getView(activeViewID_) == view.get()) {
      // Showing the view that is already shown is reported, then it is hidden and shown again.
      reportAssertion("Assert");
    }
    hideActiveView();
  }
  activeViewID_ = viewID;
  if (RootController* r = root()) {
    r->onControllerViewShow(view);
  }
  if (view) {
    view->show();
  }
}

// --- Children ---------------------------------------------------------------------

void ViewController::addChildWithID(ViewController* child, int childID) {
  if (stored(*childs_, childID) != nullptr) {
    reportAssertion("Assert");
  }
  childs_->setObjectAt(child, childID);
}

void ViewController::deleteChild(int childID) {
  if (stored(*childs_, childID) == nullptr) {
    reportAssertion("Assert");
    return;
  }
  childs_->setObjectAt(nullptr, childID);
}

ViewController* ViewController::getChild(int childID) {
  return dynamic_cast<ViewController*>(stored(*childs_, childID));
}

ViewController* ViewController::activeChild() {
  ViewController* child = getChild(activeChildID_);
  if (child == nullptr) {
    reportAssertion("Assert");
  }
  return child;
}

void ViewController::deactivateActiveChild() {
  if (Ref<ViewController> child = getChild(activeChildID_)) {
    child->deactivate();
  }
  activeChildID_ = -1;
}

void ViewController::activateChild(int childID) {
  if (controllerState_ != CONTROLLER_ACTIVE) {
    reportAssertion("Assert");
  }
  Ref<ViewController> child = getChild(childID);
  // Ends the call, unlike the state check above: pausing now would leave this controller with no
  // child whose deactivation resumes it.
  if (!child) {
    reportAssertion("Assert");
    return;
  }
  if (activeChildID_ != -1) {
    if (getChild(activeChildID_) == child.get()) {
      reportAssertion("Assert");
    }
    deactivateActiveChild();
  }
  // Pausing comes before the child's activation, so this view is hidden before the child can show
  // its own. The id must be set too, since deactivateImmediately() in the child compares itself
  // with the parent's active child.
  pause();
  activeChildID_ = childID;
  child->activate();
}

// The id is not needed: unpause() clears activeChildID_ itself.
void ViewController::onChildDeactivated(int /*childID*/) { unpause(); }

bool ViewController::checkNoChildsActive() {
  for (Object* object : *childs_) {
    const auto* child = dynamic_cast<ViewController*>(object);
    // A paused child counts as active too, as it may have an active child of its own.
    if (child != nullptr && child->controllerState() != CONTROLLER_INACTIVE) {
      return false;
    }
  }
  return true;
}
