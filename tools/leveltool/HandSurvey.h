#pragma once

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "LevelAction.h"
#include "LevelLayout.h"
#include "LevelPlayer.h"

// Measures a set of boxes as a hand meets it, beside the survey
// (SetSurvey): for each level its shipped solution as a hand misses it
// (HandTolerance: the narrowest window of an action moved alone, the whole
// solution started early or late, every touch off) and what a lazy player's
// gestures win (LazyPlayer); for each box a row of a table of its own; then
// the set's counts with the levels that miss each goal, the night levels of
// each box and how many levels of later boxes bring back each object that
// boxes 2 to 16 introduce.
class HandSurvey {
public:
  // Windows are measured this many frames either way.
  static constexpr int kReach = 6;
  // A box's five hardest levels, and its first puzzle level.
  static constexpr int kHardestFrom = 21;
  static constexpr int kFirstPuzzle = 4;

  HandSurvey(LevelPlayer& player, std::ostream& log) : player_(player), log_(log) {}

  // Reads the box's solutions from the folder's records.
  void startBox(int box, const std::string& folder);
  // Measures the level (from 1) and logs its line.
  void level(int box, int level, const std::string& name, const LevelLayout& layout,
             const std::string& text);
  // Logs the table's rows and the set's counts.
  void print() const;

private:
  struct Box {
    int lazyWins = 0;
    int lazyEveryStar = 0;
    int lazyHardest = 0;
    std::vector<int> windows;  // the narrowest action window of each level, in frames
    int actionMisses = 0;
    int startMisses = 0;
    int offsetMisses = 0;
    int losing = 0;  // levels the solution does not win with every star here
    int nights = 0;
  };

  LevelPlayer& player_;
  std::ostream& log_;
  std::map<int, std::vector<LevelAction>> solutions_;
  std::map<int, Box> boxes_;
  // The levels that miss each goal, by name.
  std::vector<std::string> actionMisses_, startMisses_, offsetMisses_, lazyWins_;
  int puzzles_ = 0, hardest_ = 0;
  // The kinds of object of each level, by box.
  std::map<int, std::vector<std::set<std::string>>> kinds_;
};
