#pragma once

#include "LevelLayout.h"

// How far apart two levels stand as a player sees them: with the same kinds
// and numbers of objects, each laid out round its own middle (and one of
// them mirrored across the map's middle, whichever comes nearer), the
// farthest any object lies from the nearest object of its kind in the other
// level; apart (a large distance) when their objects differ. Signs, words
// and hidden drawings do not count.
class LevelLikeness {
public:
  // Two levels nearer than this (base units) are alike: one is the other again.
  static constexpr float kAlike = 30;
  static constexpr float kApart = 1e9f;

  static float distance(const LevelLayout& a, const LevelLayout& b);
  static bool alike(const LevelLayout& a, const LevelLayout& b) { return distance(a, b) < kAlike; }
};
