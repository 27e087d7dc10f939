#pragma once

#include <string>

// How demanding a kept level is: the number of actions of its solution, the
// narrowest timing window of those actions (seconds), the share of random
// players that win, and the frames the solution plays until the creature eats.
struct LevelMetrics {
  int length = 0;
  float window = 0;
  float randomShare = 0;
  int frames = 0;

  // Grows with the actions to find and the precision they need, and shrinks
  // the more random players win: levels of a box are ordered by it.
  float difficulty() const;

  // "length=2 window=0.19 random=0.12 frames=210".
  std::string text() const;
};
