#pragma once

#include <array>
#include <vector>

#include "LevelAction.h"
#include "tillerkit/base/FrameworkTypes.h"

class GameScene;

// Plays the actions a player makes with a finger as the touches a hand
// makes, through the scene's touch entry: a drag of a sliding hook along its
// track, a turn of a wheel hook round its hub, a tap on a spike bar's button,
// on the gravity switch or on the candy (which drops a weight it carries). A gesture starts at its
// action's frame on the lowest finger free then and goes on over the frames it takes; its points
// are planned from where its object stands at the start.
class TouchGestures {
public:
  struct Touch {
    enum class Phase { Down, Move, Up };
    Phase phase = Phase::Down;
    int frame = 0;
    int finger = 0;
    Vector point{};  // level coordinates
  };

  // A sliding finger moves this far along a track in a frame, and a
  // turning one this many degrees round a wheel (a hand's brisk pace).
  static constexpr float kDragStep = 6;
  static constexpr float kTurnStep = 10;
  // A turning finger goes round this far from the wheel's hub.
  static constexpr float kTurnRadius = 30;

  static bool isGesture(LevelAction::Kind kind);

  // The touches of the action's gesture on the finger, from its frame on;
  // none when the level has no such object.
  static std::vector<Touch> touchesOf(const GameScene& scene, const LevelAction& action,
                                      int finger);

  // Plans the action's gesture on the lowest free finger.
  void start(const GameScene& scene, const LevelAction& action);
  // Hands the scene, at their screen points, the touches due by the frame.
  void deliver(GameScene& scene, int frame);

private:
  std::vector<Touch> pending_;
  std::array<int, 5> busyUntil_{};  // the first frame each finger is free again
};
