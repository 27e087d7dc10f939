#pragma once

#include "classes/hints/GestureRepeater.h"
#include "classes/hints/LevelHint.h"
#include "classes/level/GameSceneOwner.h"

class GameScene;

// Plays a recorded hint in a level scene without a player: it owns the scene
// as a level controller playing a hint would, hands the replayed touches
// back to the scene, and repeats every gesture a hint finger shows, so the
// recorded play runs through at the fixed step. Used by the headless replay
// tool and by the tests; the level screen plays hints through its controller.
class HintReplayer : public GameSceneOwner {
public:
  // Plays the hint in the scene (both borrowed; the scene must not outlive
  // this object's use as its owner).
  HintReplayer(GameScene* scene, LevelHint* hint);

  bool playHint() const override { return true; }
  bool recordHint() const override { return false; }
  LevelHintRecords* levelHint() const override { return hint_; }
  void processTouchesBegan(DynamicArray* touches) override;
  void processTouchesMoved(DynamicArray* touches) override;
  void processTouchesEnded(DynamicArray* touches) override;
  void processTouchesCanceled(DynamicArray* touches) override;

  // One frame: the shown gesture (if any) is repeated on its finger, then
  // the scene updates. Answers whether a gesture was repeated.
  bool frame();

  int touchesReplayed() const { return touchesReplayed_; }
  int gesturesRepeated() const { return repeater_.gesturesRepeated(); }
  const GestureRepeater& repeater() const { return repeater_; }

private:
  void replay(DynamicArray* touches);

  GameScene* scene_;
  LevelHint* hint_;
  GestureRepeater repeater_;
  int touchesReplayed_ = 0;
};
