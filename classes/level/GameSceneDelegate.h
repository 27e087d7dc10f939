#pragma once

class BaseElement;

// What the level scene reports to the level controller that owns it.
class GameSceneDelegate {
public:
  virtual ~GameSceneDelegate() = default;

  // The level was won (told 2 s after the candy was eaten).
  virtual void gameWon() = 0;
  // The level was lost.
  virtual void gameLost() = 0;
  // The booster mode was switched on, or off.
  virtual void activateSuperpowers() = 0;
  virtual void deactivateSuperpowers() = 0;
  // The booster button of the heads-up display.
  virtual BaseElement* getSuperpowerButton() = 0;
  // Optional: a restart fade began (the controller may offer a hint).
  virtual void showSuperpowersInfoPopup() {}
  // Optional: a level was built and is ready.
  virtual void levelReload() {}
  // Optional: the booster counter shows the player's superpowers again,
  // animated and shining when asked (the forced booster tutorial).
  virtual void updateSuperpowersCountAnimatedForceShining(bool /*animated*/, bool /*shining*/) {}
  // Optional: the level's buttons other than the booster fade out (true)
  // or come back (false).
  virtual void fadeButtons(bool /*faded*/) {}
};
