#pragma once

#include <optional>
#include <string>

// How demanding a kept level is, in the terms a good player feels: the
// actions of its solution, the other things in the level that could be
// worked but lead nowhere (the actions to find among them), the actions whose
// order matters, the narrowest timing window of those actions (seconds), the
// share of random players that win, and the frames the solution plays until
// the creature eats.
struct LevelMetrics {
  int length = 0;
  int decoys = 0;
  int order = 0;
  float window = 0;
  float randomShare = 0;
  int frames = 0;

  // Grows with every action to find, every object that leads nowhere, every
  // pair of actions that must come in their order, the precision the
  // narrowest window asks (a step for each halving below half a second) and
  // the rarity of a random win (a step for each halving below a quarter):
  // levels are ordered by it, and boxes rise by it.
  float difficulty() const;

  // "length=2 decoys=1 order=1 window=0.190 random=0.12 frames=210 difficulty=6.4".
  std::string text() const;
  // The metrics of such a line; nullopt when it does not read.
  static std::optional<LevelMetrics> parse(const std::string& line);
};
