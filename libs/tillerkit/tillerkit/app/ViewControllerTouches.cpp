// How the current controller follows one touch at a time and hands its points
// to the shown view.

#include "tillerkit/app/Application.h"
#include "tillerkit/app/ViewController.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/core/ApplicationSettings.h"
#include "tillerkit/visual/View.h"

namespace {

// Touches are doubled exactly when launch doubled the screen: on a retina
// screen with retina drawing on (a tablet is retina only when allowed there).
bool screenWasDoubled() {
  // Without settings the answer is false and touches keep their size.
  ApplicationSettings* settings = Application::sharedAppSettings();
  return IS_RETINA && settings != nullptr && settings->getBool(SETTING_RETINA);
}

int orientation() {
  ApplicationSettings* settings = Application::sharedAppSettings();
  return settings != nullptr ? settings->getInt(SETTING_ORIENTATION) : ORIENTATION_PORTRAIT;
}

}  // namespace

Vector ViewController::convertTouchForLandscape(Vector point) {
  // Doubling comes before turning, because the screen sizes used below are already doubled for
  // retina drawing.
  if (screenWasDoubled()) {
    point.x *= 2;
    point.y *= 2;
  }
  const float w = SCREEN_WIDTH;
  const float h = SCREEN_HEIGHT;
  // On a 480 by 320 landscape screen, the point (10, 100) becomes (480 - 100, 10) = (380, 10) for
  // landscape left and (100, 320 - 10) = (100, 310) for landscape right.
  switch (orientation()) {
    case ORIENTATION_PORTRAIT_UPSIDE_DOWN: return Vector{w - point.x, h - point.y};
    case ORIENTATION_LANDSCAPE_LEFT: return Vector{w - point.y, point.x};
    case ORIENTATION_LANDSCAPE_RIGHT: return Vector{point.y, h - point.x};
    default: return point;
  }
}

void ViewController::touchesBeganWithEvent(const TouchSet& touches, const TouchEvent& event) {
  if (activeViewID_ == -1 || touches.empty()) {
    return;
  }
  if (event.allTouches.size() == 1) {
    activeTouch_.reset();  // a touch whose end never arrived is forgotten
  } else if (activeTouch_) {
    // Further fingers are ignored while one is followed.
    return;
  }
  Ref<View> view = activeView();
  const Touch& touch = touches.front();
  // Only the first touch of the set is followed, and by its slot, which later events use to find
  // it again.
  activeTouch_ = touch.slot;
  if (view) {
    const Vector p = convertTouchForLandscape(touch.location);
    view->onTouchDownXY(p.x, p.y);
  }
}

void ViewController::touchesMovedWithEvent(const TouchSet& touches, const TouchEvent& /*event*/) {
  if (activeViewID_ == -1 || !activeTouch_) {
    return;
  }
  // Null when the event concerns other fingers only; the followed touch then stays as it is.
  const Touch* touch = touchInSet(touches, *activeTouch_);
  if (touch == nullptr) {
    return;
  }
  if (Ref<View> view = activeView()) {
    const Vector p = convertTouchForLandscape(touch->location);
    view->onTouchMoveXY(p.x, p.y);
  }
}

void ViewController::touchesEndedWithEvent(const TouchSet& touches, const TouchEvent& /*event*/) {
  if (activeViewID_ == -1 || !activeTouch_) {
    return;
  }
  const Touch* touch = touchInSet(touches, *activeTouch_);
  if (touch == nullptr) {
    return;
  }
  // Cleared before the view is called, so the handler runs with no touch followed. The pointer
  // found above points into the set and stays valid.
  activeTouch_.reset();
  if (Ref<View> view = activeView()) {
    const Vector p = convertTouchForLandscape(touch->location);
    view->onTouchUpXY(p.x, p.y);
  }
}

void ViewController::touchesCancelledWithEvent(const TouchSet& touches,
                                               const TouchEvent& /*event*/) {
  if (activeViewID_ == -1) {
    return;
  }
  // Looked up before the reset, which discards the slot. A cancel ends the following even when the
  // followed touch is not in the set, unlike an end event; if it is, the view gets an ordinary
  // touch up.
  const Touch* touch = activeTouch_ ? touchInSet(touches, *activeTouch_) : nullptr;
  activeTouch_.reset();
  if (touch == nullptr) {
    return;
  }
  if (Ref<View> view = activeView()) {
    const Vector p = convertTouchForLandscape(touch->location);
    view->onTouchUpXY(p.x, p.y);
  }
}
