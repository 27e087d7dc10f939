#pragma once

#include "tillerkit/visual/View.h"

// What the game view reads of the level scene it shows as its child 0: the
// white flash of a restart.
class SceneDimming {
public:
  virtual ~SceneDimming() = default;
  // Seconds of the flash; no flash while 0 or less.
  virtual float currentDimTime() const = 0;
  // The veil's opacity is 1 - dimTime / 0.15 while this is 0 (the scene is
  // not restarting), dimTime / 0.15 otherwise.
  virtual int currentRestartState() const = 0;
};

// The level screen's view. It draws its visible children in id order with no
// transform of its own, shading the screen (dark grey at half opacity) just
// before child 3; then, while the level scene (child 0, a SceneDimming)
// flashes, a white veil over everything.
class GameView : public View {
public:
  // A flash lasts this long, in seconds.
  static constexpr float kDimDuration = 0.15f;

  void draw() override;

private:
  void drawShade();
  void drawFlash(const SceneDimming& scene);
};
