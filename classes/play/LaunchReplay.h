#pragma once

#include <memory>

#include "classes/hints/GestureRepeater.h"
#include "classes/hints/LevelHint.h"

class GameScene;

// The command line's --replay: the level screen plays a hint file in the
// level instead of the level's own hint, every gesture it shows repeated at
// once, and the run ends with the level's outcome, printed with its frame:
// exit status 0 when the level was won, 1 when it was lost or not won within
// the time limit or the run's frames, 2 when the file cannot be read.
class LaunchReplay {
public:
  // The replay the command line asks for in this level (box and level from
  // 0), or null when it asks for none. A file that cannot be read is
  // reported and ends the run.
  static std::unique_ptr<LaunchReplay> requested(int box, int level);

  LaunchReplay(int box, int level, Ref<LevelHint> hint);

  const Ref<LevelHint>& hint() const { return hint_; }
  // Before the frame's update of the level: the shown gesture is repeated;
  // at the time limit or on the run's last frame the replay ends not won.
  void frame(GameScene* scene);
  // The level reported its outcome: printed, and the run ends.
  void finish(const GameScene* scene, bool won);

private:
  void end(const GameScene* scene, const char* what, int status);

  int box_;
  int level_;
  Ref<LevelHint> hint_;
  GestureRepeater repeater_;
  bool ended_ = false;
};
