#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "LevelAction.h"
#include "LevelPlayer.h"
#include "classes/hints/LevelHint.h"

// Makes the hints the game ships: plays each level's solution on the device
// the player was launched as, keeps its touches as a hint and checks that
// the hint, replayed through the level screen's replay, wins the level with
// every star. A solution that does not give such a hint on this device (the
// simulation does not scale exactly between devices) is tried with its
// actions' timing shifted, then by a search of new actions on this device,
// before the level is given up.
class HintRecorder {
public:
  // Frames an action may be moved either way on a device, and new tries of
  // the level there: a play on a retina screen may need the timing a good
  // part of a second away, or other actions.
  static constexpr int kMostShift = 120;
  static constexpr int kTries = 3000;

  HintRecorder(LevelPlayer& player, std::ostream& log) : player_(player), log_(log) {}

  // The folder of the device's hints under `hints`: the subfolder the game
  // reads them from on this device ("5" on the tall screen, "tablet" on a
  // tablet), `hints` itself elsewhere.
  static std::string deviceFolder(const std::string& hints);

  // A hint of the level (box and level from 1) whose replay wins with all
  // `stars`; null when neither the actions, a shift of them nor actions
  // searched on this device give one.
  Ref<LevelHint> record(const std::string& text, const std::vector<LevelAction>& actions, int box,
                        int level, int stars);

  // Writes the hint file of every level of the box (only level `only` when
  // it is not 0) that has a solution in `levels` into the device's folder
  // under `hints` (and removes that of a level left without one); false when
  // a file cannot be written. `missing` counts the levels left without a hint.
  bool recordBox(int box, const std::string& levels, const std::string& hints, int& missing,
                 int only = 0);

private:
  Ref<LevelHint> hintOf(const std::vector<Ref<TouchRecord>>& touches, int box, int level) const;
  bool wins(const PlayResult& result, int stars) const;

  LevelPlayer& player_;
  std::ostream& log_;
};
