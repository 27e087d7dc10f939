#pragma once

class DynamicArray;
class LevelHintRecords;

// What the level scene reads of the level controller that owns it: the state
// of its recorded hint.
class GameSceneOwner {
public:
  virtual ~GameSceneOwner() = default;

  // A recorded hint is playing.
  virtual bool playHint() const = 0;
  // A hint is being recorded.
  virtual bool recordHint() const = 0;
  // The hint played or recorded, or null.
  virtual LevelHintRecords* levelHint() const { return nullptr; }
  // Touches of a played hint, handled as the player's would be.
  virtual void processTouchesBegan(DynamicArray* /*touches*/) {}
  virtual void processTouchesMoved(DynamicArray* /*touches*/) {}
  virtual void processTouchesEnded(DynamicArray* /*touches*/) {}
  virtual void processTouchesCanceled(DynamicArray* /*touches*/) {}
};
