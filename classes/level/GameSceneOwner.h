#pragma once

// What the level scene reads of the level controller that owns it: the state
// of its recorded hint.
class GameSceneOwner {
public:
  virtual ~GameSceneOwner() = default;

  // A recorded hint is playing.
  virtual bool playHint() const = 0;
  // A hint is being recorded.
  virtual bool recordHint() const = 0;
};
