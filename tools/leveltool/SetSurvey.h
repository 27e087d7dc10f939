#pragma once

#include <ostream>
#include <string>

#include "LevelPlayer.h"

// Measures a set of boxes as a player meets it, from the level files and the
// boxes' records: for each level the drop (one swipe through every rope the
// candy hangs on, tried every few frames of its first seconds: the moments
// it wins, with every star, the most stars it takes), three stars in one
// column, a night and its light bulbs, the tutorial signs and words; for each
// box a row of the table (its median difficulty, the random players' share
// in its first and its last levels, the drop's wins, the earlier boxes it
// brings back); then the whole set's counts and the pairs of levels alike.
class SetSurvey {
public:
  SetSurvey(LevelPlayer& player, std::ostream& log) : player_(player), log_(log) {}

  // Boxes `first` to `last` of the level files in `folder`.
  void survey(int first, int last, const std::string& folder);

private:
  LevelPlayer& player_;
  std::ostream& log_;
};
