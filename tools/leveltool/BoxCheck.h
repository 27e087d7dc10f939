#pragma once

#include <ostream>
#include <string>

#include "LevelPlayer.h"

// Judges a box's level files and their recorded solutions by the box's keep
// rules (BoxRules), on the phone the player was launched as, one line per
// level in the log; with `write` it rewrites the box's metrics record from
// what it measured (each level keeping the seed it was made from).
class BoxCheck {
public:
  enum class Outcome { Kept, Refused, Unwritten };

  BoxCheck(LevelPlayer& player, std::ostream& log) : player_(player), log_(log) {}

  // Kept when every level passes, Refused when one does not (or a solution
  // does not read), Unwritten when the metrics record cannot be written.
  Outcome check(int box, const std::string& folder, bool write);

private:
  LevelPlayer& player_;
  std::ostream& log_;
};
