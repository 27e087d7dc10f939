#include "classes/hints/HintReplayer.h"

#include "classes/hints/ReplayTouches.h"
#include "classes/level/GameScene.h"
#include "tillerkit/base/DeviceFlags.h"

namespace {

// How far beside the hint finger the repeating finger starts and ends: well
// outside its circle (80 times the scale).
constexpr float kAside = 200;

}  // namespace

HintReplayer::HintReplayer(GameScene* scene, LevelHint* hint) : scene_(scene), hint_(hint) {}

void HintReplayer::processTouchesBegan(DynamicArray* touches) { replay(touches); }
void HintReplayer::processTouchesMoved(DynamicArray* touches) { replay(touches); }
void HintReplayer::processTouchesEnded(DynamicArray* touches) { replay(touches); }
void HintReplayer::processTouchesCanceled(DynamicArray* touches) { replay(touches); }

void HintReplayer::replay(DynamicArray* touches) {
  if (touches == nullptr) return;
  touchesReplayed_ += touches->count();
  passTouchRecordsToScene(scene_, touches);
}

bool HintReplayer::frame() {
  const bool repeat = scene_->pauseReplay && scene_->hintFinger1;
  if (repeat) repeatShownGesture();
  scene_->update(0);
  return repeat;
}

void HintReplayer::repeatShownGesture() {
  TouchableHint* finger = scene_->hintFinger1.get();
  const Vector at{finger->x, finger->y};
  ++gesturesRepeated_;
  // Once the finger takes the touch the level goes on, and the level
  // controller drops the rest of the player's touch during a replay: the
  // repeating touch is not lifted here.
  if (finger->event != nullptr && finger->event->type == REPLAY_EVENT_TAP) {
    scene_->touchDown(at.x, at.y, 0);
    return;
  }
  const float aside = kAside * static_cast<float>(deviceScale());
  scene_->touchDown(at.x - aside, at.y, 0);
  scene_->touchMove(at.x, at.y, 0);
  scene_->touchMove(at.x + aside, at.y, 0);
}
