#pragma once

#include <optional>
#include <vector>

#include "LevelAction.h"
#include "tillerkit/base/FrameworkTypes.h"

class GameScene;

// A drag the level tool makes as a player's finger would, through the level
// scene's touch entry: the finger goes down on the object, moves one step a
// frame along its way and lifts at the end of it. The way is worked out in
// level points from where the object stands when the finger goes down, and
// every touch is given at the screen point under it.
class TouchGesture {
public:
  // Frames from the finger's touch-down to its lift.
  static constexpr int kFrames = 20;

  // The drag of a belt, helicopter or disc action in the scene as it stands;
  // nullopt for another kind of action or an object the level lacks.
  static std::optional<TouchGesture> forAction(const GameScene& scene, const LevelAction& action,
                                               int finger);

  // Gives the scene this frame's touch; false once the finger has lifted.
  bool step(GameScene& scene);

private:
  TouchGesture(std::vector<Vector> way, int finger) : way_(std::move(way)), finger_(finger) {}

  static std::optional<TouchGesture> beltDrag(const GameScene& scene, const LevelAction& action,
                                              int finger);
  static std::optional<TouchGesture> helicopterDrag(const GameScene& scene,
                                                    const LevelAction& action, int finger);
  static std::optional<TouchGesture> discTurn(const GameScene& scene, const LevelAction& action,
                                              int finger);

  std::vector<Vector> way_;  // level points: down at the first, lift at the last
  size_t next_ = 0;
  int finger_ = 0;
};
