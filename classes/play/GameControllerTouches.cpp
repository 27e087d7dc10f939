// The player's fingers: the view's buttons first, then the scene by finger
// slot; the replayed touches of a hint come back through the same way.

#include "classes/hints/ReplayTouches.h"
#include "classes/level/objects/Drawing.h"
#include "classes/play/GameController.h"
#include "classes/play/SceneTouch.h"
#include "tillerkit/visual/View.h"

namespace {

// What a touch's record says happened, as recordings keep it.
int recordType(TouchPhase phase) {
  switch (phase) {
    case TOUCH_PHASE_BEGAN: return 0;
    case TOUCH_PHASE_MOVED: return 1;
    case TOUCH_PHASE_CANCELLED: return 3;
    default: return 2;
  }
}

std::vector<int> identities(const TouchSet& touches) {
  std::vector<int> ids;
  ids.reserve(touches.size());
  for (const Touch& touch : touches) ids.push_back(touch.slot);
  return ids;
}

}  // namespace

// The view follows one touch at a time, and only one it took: a finger
// that went down on the level leaves the buttons free for another.
bool GameController::viewTookTouches(const TouchSet& touches, const TouchEvent& event,
                                     TouchPhase phase) {
  Ref<View> view = activeViewID_ == -1 ? nullptr : activeView();
  if (!view || touches.empty()) return false;
  if (phase == TOUCH_PHASE_BEGAN) {
    if (event.allTouches.size() == 1) activeTouch_.reset();
    if (activeTouch_) return false;
    const Touch& touch = touches.front();
    const Vector p = convertTouchForLandscape(touch.location);
    if (!view->onTouchDownXY(p.x, p.y)) return false;
    activeTouch_ = touch.slot;
    return true;
  }
  const Touch* touch = activeTouch_ ? touchInSet(touches, *activeTouch_) : nullptr;
  if (touch == nullptr) return false;
  const Vector p = convertTouchForLandscape(touch->location);
  if (phase == TOUCH_PHASE_MOVED) {
    view->onTouchMoveXY(p.x, p.y);
    return true;
  }
  activeTouch_.reset();
  view->onTouchUpXY(p.x, p.y);
  return true;
}

void GameController::touchesBeganWithEvent(const TouchSet& touches, const TouchEvent& event) {
  const bool drawingOpen =
      gameScene->drawingPoppedUp != nullptr && gameScene->drawingPoppedUp->drawingVisible;
  if (!drawingOpen && viewTookTouches(touches, event, TOUCH_PHASE_BEGAN)) return;
  if (!gameScene->touchable) return;
  // A sixth finger: the whole call is dropped.
  if (const auto fingers = touchAddressMap.takeAll(identities(touches))) {
    handToScene(sceneTouches(touches, *fingers).get(), TOUCH_PHASE_BEGAN, true);
  }
}

void GameController::touchesMovedWithEvent(const TouchSet& touches, const TouchEvent& event) {
  if (viewTookTouches(touches, event, TOUCH_PHASE_MOVED)) return;
  if (!gameScene->touchable) return;
  if (const auto fingers = touchAddressMap.findAll(identities(touches))) {
    handToScene(sceneTouches(touches, *fingers).get(), TOUCH_PHASE_MOVED, true);
  }
}

void GameController::touchesEndedWithEvent(const TouchSet& touches, const TouchEvent& event) {
  endTouches(touches, event, TOUCH_PHASE_ENDED);
}

void GameController::touchesCancelledWithEvent(const TouchSet& touches, const TouchEvent& event) {
  endTouches(touches, event, TOUCH_PHASE_CANCELLED);
}

// Ending touches give their fingers back; when the last touch on the screen
// ends every finger is free.
void GameController::endTouches(const TouchSet& touches, const TouchEvent& event,
                                TouchPhase phase) {
  if (viewTookTouches(touches, event, phase)) return;
  if (!gameScene->touchable) return;
  std::vector<int> fingers;
  for (const Touch& touch : touches) fingers.push_back(touchAddressMap.release(touch.slot));
  if (event.allTouches.size() == 1) touchAddressMap.clear();
  handToScene(sceneTouches(touches, fingers).get(), phase, true);
}

// The scene takes touches in its own points (a scene centred on a tablet
// stands off the screen's corner); hints record and replay those.
Ref<DynamicArray> GameController::sceneTouches(const TouchSet& touches,
                                               const std::vector<int>& fingers) {
  Ref<DynamicArray> records = create<DynamicArray>();
  const Vector offset = gameScene->sceneOffset();
  for (size_t i = 0; i < touches.size() && i < fingers.size(); ++i) {
    const Vector p = convertTouchForLandscape(touches[i].location);
    records->addObject(
        create<SceneTouch>(Vector{p.x - offset.x, p.y - offset.y}, fingers[i]).get());
  }
  return records;
}

// While a hint plays the player's own touches are dropped, unless the hint
// stands still to show a gesture; its replayed touches (touch records, handed
// on by processTouches*) always pass.
void GameController::handToScene(DynamicArray* records, TouchPhase phase, bool realTouch) {
  if (playHint_ && realTouch && !gameScene->pauseReplay) return;
  for (Object* object : *records) {
    auto* touch = dynamic_cast<SceneTouch*>(object);
    if (touch == nullptr) continue;
    if (recordHint_ && realTouch) {
      hints_.addTouch(touch->position, touch->index, recordType(phase), gameScene->levelTime);
    }
    const Vector p = touch->position;
    switch (phase) {
      case TOUCH_PHASE_BEGAN: gameScene->touchDown(p.x, p.y, touch->index); break;
      case TOUCH_PHASE_MOVED: gameScene->touchMove(p.x, p.y, touch->index); break;
      default: gameScene->touchUp(p.x, p.y, touch->index); break;
    }
  }
}

void GameController::processTouchesBegan(DynamicArray* touches) {
  passTouchRecordsToScene(gameScene, touches);
  handToScene(touches, TOUCH_PHASE_BEGAN, false);
}

void GameController::processTouchesMoved(DynamicArray* touches) {
  passTouchRecordsToScene(gameScene, touches);
  handToScene(touches, TOUCH_PHASE_MOVED, false);
}

void GameController::processTouchesEnded(DynamicArray* touches) {
  passTouchRecordsToScene(gameScene, touches);
  handToScene(touches, TOUCH_PHASE_ENDED, false);
}

void GameController::processTouchesCanceled(DynamicArray* touches) {
  passTouchRecordsToScene(gameScene, touches);
  handToScene(touches, TOUCH_PHASE_CANCELLED, false);
}

void GameController::clearGameSceneTouches() {
  touchAddressMap.clear();
  for (int finger = 0; finger < FingerSlots::COUNT; ++finger) gameScene->touchUp(0, 0, finger);
  gameScene->clearFingerCuts();
}
