#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "KeepRules.h"
#include "LevelAction.h"
#include "LevelPlayer.h"
#include "classes/hints/LevelHint.h"

// Makes the hints the game ships: plays each level's solution on the device
// the player was launched as, keeps its touches as a hint and checks that
// the hint, replayed through the level screen's replay, wins the level with
// every star, its gestures where the player sees them. The simulation does
// not scale exactly between devices: the plain phone plays the level at its
// own pace. A solution that does not give such a hint on this device is
// tried with all its timing stretched, then with each action's timing
// shifted, then by searches of new actions on this device (planned tries,
// then a random player's), before the level is given up on this device. Its
// cuts are long swipes across their ropes away from the candy, that read as
// swipes (short ones where those give no hint).
class HintRecorder {
public:
  // Frames an action may be moved at once either way on a device, and new
  // tries of the level there by each search.
  static constexpr int kMostShift = 30;
  static constexpr int kTries = 300;

  // How far the recorder looks on a device for a win with every star.
  struct Effort {
    int mostShift = kMostShift;
    int tries = kTries;
    // Whether a random player's tries end the search: they find a hint
    // where the planned tries did not on very few levels.
    bool randomPlayer = true;
    // Whether the short strokes across the ropes' middles are tried where
    // the long strokes a hint's viewer reads give no hint.
    bool shortStrokes = true;
    // Whether the long strokes show the rope they cut as the lesson rules
    // ask (TouchGestures::Cuts::Shown).
    bool shownCuts = false;
  };
  // The cuts of the hints recorded with that effort.
  static TouchGestures::Cuts readableCuts(const Effort& effort);

  // A hint and the stars its replay wins with.
  struct Recorded {
    Ref<LevelHint> hint;
    int stars = 0;
    std::vector<LevelAction> actions;  // the play it was recorded from
  };

  // `device` is the name the player was launched as ("phone", "tablet", ...).
  HintRecorder(LevelPlayer& player, std::string device, std::ostream& log);
  HintRecorder(LevelPlayer& player, std::string device, std::ostream& log, Effort effort);

  // The folder of the device's hints under `hints`: the subfolder the game
  // reads them from on this device ("5" on the tall screen, "tablet" on a
  // tablet), `hints` itself elsewhere.
  static std::string deviceFolder(const std::string& hints);

  // The timing stretches tried on this device, nearest the device's usual
  // first: the solution's frames times each.
  std::vector<float> stretches() const;

  // A hint of the level (box and level from 1) whose replay wins with all
  // `stars`; nothing when none is found.
  std::optional<Recorded> record(const std::string& text, const std::vector<LevelAction>& actions,
                                 int box, int level, int stars);

  // Writes the hint file of every level of the box (only level `only` when
  // it is not 0) that has a solution in `levels` into the device's folder
  // under `hints`, and removes that of a level left without one; false when
  // a file cannot be written. `missing` counts the levels left without a hint.
  bool recordBox(int box, const std::string& levels, const std::string& hints, int& missing,
                 int only = 0);

private:
  // The search of `record` with the player's cuts as they are set.
  std::optional<Recorded> search(const std::string& text, const std::vector<LevelAction>& actions,
                                 int box, int level, int stars);
  // Moves one action of `nearest` at a time while a play comes nearer
  // (`score`); true once one gives the hint.
  bool closer(std::vector<LevelAction> nearest, int nearestScore,
              const std::function<int(const std::vector<LevelAction>&)>& score) const;
  Ref<LevelHint> hintOf(const std::vector<Ref<TouchRecord>>& touches, int box, int level) const;
  // The hint of the play's touches and the stars of its replay, when that wins.
  std::optional<Recorded> replayed(const std::string& text, const PlayResult& played, int box,
                                   int level);

  LevelPlayer& player_;
  std::string device_;
  std::ostream& log_;
  Effort effort_;
  KeepRules rules_;
};
