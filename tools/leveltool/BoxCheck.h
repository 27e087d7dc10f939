#pragma once

#include <ostream>
#include <string>

#include "LevelPlayer.h"

// Judges a box's level files and their recorded solutions by the keep rules,
// one line per level in the log; with `write` it rewrites the box's metrics
// record from what it measured, through the tool's file functions.
class BoxCheck {
public:
  enum class Outcome { Kept, Refused, Unwritten };

  // A level of the hardest box is judged by its stricter keep rules.
  BoxCheck(LevelPlayer& player, std::ostream& log, bool hardest)
      : player_(player), log_(log), hardest_(hardest) {}

  // Kept when every level passes, Refused when one does not (or a solution
  // does not read), Unwritten when the metrics record cannot be written.
  Outcome check(int box, const std::string& folder, bool write);

private:
  LevelPlayer& player_;
  std::ostream& log_;
  bool hardest_;
};
