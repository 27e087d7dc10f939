#pragma once

#include <string>

class GameScene;

// Follows a played hint without a player: every gesture the scene's hint
// finger shows is repeated at once, as a player following the finger would,
// so that the recorded play runs through to its end. The replay tool, the
// game's --replay and the tests play hints with it.
class GestureRepeater {
public:
  // Seconds of level time after which a replay that has not won counts as
  // not won.
  static constexpr float kTimeLimit = 60;

  // When the scene waits for a shown gesture, repeats it on its finger.
  // Answers whether a gesture was repeated.
  bool repeatShownGesture(GameScene* scene);
  int gesturesRepeated() const { return gesturesRepeated_; }

  // The two lines a replay ends with: the level and the gestures repeated,
  // then its result ("level 1-1: 1 gestures repeated", "won at frame 312 with
  // 3 stars"); box and level count from 0, `what` is "won", "lost" or "not won".
  std::string outcome(int box, int level, const std::string& what, int frame, int stars) const;

  // A replay's last line: "won at frame 312 with 3 stars", "lost at frame 90
  // with 1 stars", or "not won with 0 stars" (a play that ran out of time
  // has no frame of its own to tell).
  static std::string result(const std::string& what, int frame, int stars);

private:
  int gesturesRepeated_ = 0;
};
