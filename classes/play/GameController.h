#pragma once

#include "classes/level/GameScene.h"
#include "classes/level/GameSceneDelegate.h"
#include "classes/level/GameSceneOwner.h"
#include "tillerkit/app/ViewController.h"

// How the player left a level: what the root controller shows next.
enum GameExitCode : int {
  EXIT_TO_MAIN_MENU = 0,
  EXIT_TO_LEVEL_SELECT = 1,
  EXIT_PACK_FINISHED = 2,  // the last level of the box was won
  EXIT_TO_GALLERY = 3,
};

// The level screen, child 3 of the root controller. This is a stand-in: its
// one view holds the level scene as child 0, which builds the level the root
// controller holds when the view is shown; it plays no hint, has no HUD and
// leaves with an exit code through exitWithCode.
class GameController : public ViewController, public GameSceneDelegate, public GameSceneOwner {
public:
  explicit GameController(ViewController* parent);
  ~GameController() override;

  void activate() override;

  // Every touch goes to the scene under its slot as the finger index (the
  // mouse's left button is slot 0), in game coordinates; a cancelled touch
  // ends like a lifted one.
  void touchesBeganWithEvent(const TouchSet& touches, const TouchEvent& event) override;
  void touchesMovedWithEvent(const TouchSet& touches, const TouchEvent& event) override;
  void touchesEndedWithEvent(const TouchSet& touches, const TouchEvent& event) override;
  void touchesCancelledWithEvent(const TouchSet& touches, const TouchEvent& event) override;

  // Sets the exit code (a GameExitCode) and deactivates.
  void exitWithCode(int code);

  GameScene* scene() const { return scene_.get(); }

  // What the scene reports: counted, nothing more yet.
  void gameWon() override { ++gamesWon; }
  void gameLost() override { ++gamesLost; }
  void activateSuperpowers() override {}
  void deactivateSuperpowers() override {}
  BaseElement* getSuperpowerButton() override { return nullptr; }
  void levelReload() override { ++levelsBuilt; }

  bool playHint() const override { return false; }
  bool recordHint() const override { return false; }

  int exitCode = EXIT_TO_MAIN_MENU;
  int gamesWon = 0;
  int gamesLost = 0;
  int levelsBuilt = 0;

private:
  // Hands each touch of the set to the scene operation, unless no level is shown.
  void passTouches(const TouchSet& touches, bool (GameScene::*handle)(float, float, int));

  Ref<GameScene> scene_;
};
