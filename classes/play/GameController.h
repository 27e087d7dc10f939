#pragma once

#include "tillerkit/app/ViewController.h"

// How the player left a level: what the root controller shows next.
enum GameExitCode : int {
  EXIT_TO_MAIN_MENU = 0,
  EXIT_TO_LEVEL_SELECT = 1,
  EXIT_PACK_FINISHED = 2,  // the last level of the box was won
  EXIT_TO_GALLERY = 3,
};

// The level screen, child 3 of the root controller. This is a stand-in: it
// shows one plain view and leaves with an exit code through exitWithCode.
class GameController : public ViewController {
public:
  explicit GameController(ViewController* parent);

  void activate() override;

  // Sets the exit code (a GameExitCode) and deactivates.
  void exitWithCode(int code);

  int exitCode = EXIT_TO_MAIN_MENU;
};
