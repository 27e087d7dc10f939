#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "KeepRules.h"
#include "LevelAction.h"
#include "LevelPlayer.h"

// Mends a box whose recorded solutions no longer win every star (the way
// actions are played changed, or the simulation did), that the keep rules
// refuse (they grew stricter), or whose objects lie in the top bar or reach
// off the screen (those are moved down to its edge, or in, first): such a
// level gets its solution searched
// again, first as small timing shifts of the recorded one, then as new tries
// (each aimed as a hand aims where the rules ask it);
// the level file stays when the new solution passes the keep rules. A level
// still failing is named: the box is made again (generate).
class SolutionRepair {
public:
  // Frames an action may be moved either way by a timing shift.
  static constexpr int kMostShift = 12;
  // New tries of a level before it is given up.
  static constexpr int kTries = 300;

  SolutionRepair(LevelPlayer& player, std::ostream& log) : player_(player), log_(log) {}

  // The first variant of the actions, each action moved by up to `most`
  // frames alone (nearest first), that `accept` takes; nullopt when none does.
  static std::optional<std::vector<LevelAction>> shifted(
      const std::vector<LevelAction>& actions,
      const std::function<bool(const std::vector<LevelAction>&)>& accept, int most = kMostShift);

  // The seed of the new tries of a level (from 1).
  static uint32_t seedOf(int level);

  // Mends the box's levels in the folder; false when a file cannot be
  // written. `unmended` counts the levels still failing.
  bool repairBox(int box, const std::string& folder, int& unmended);

private:
  bool winsEveryStar(const std::string& text, const std::vector<LevelAction>& actions);
  bool kept(const std::string& text, const std::vector<LevelAction>& actions);
  // The actions aimed as a hand aims (HandTolerance), where the level's
  // rules ask a solution to forgive a hand.
  std::vector<LevelAction> aimed(const std::string& text, const std::vector<LevelAction>& actions);
  std::optional<std::vector<LevelAction>> searched(const std::string& text,
                                                   const std::vector<LevelAction>& actions,
                                                   int level);

  LevelPlayer& player_;
  std::ostream& log_;
  KeepRules::Options rules_;  // of the level being mended
};
