/*
 * Sends the touches of all four phases through one counter back into the scene, so the handlers
 * differ only in name, and drives the scene frame by frame.
 */
#include "classes/hints/HintReplayer.h"

#include "classes/hints/ReplayTouches.h"
#include "classes/level/GameScene.h"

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
  // Has to come before the update, so that the scene already has the repeated gesture when it
  // advances.
  const bool repeated = repeater_.repeatShownGesture(scene_);
  scene_->update(0);
  return repeated;
}
