#pragma once

#include <string>

#include "LevelPlayer.h"

// Whether a player sees the whole level before acting: while nobody touches
// it (up to the first action of its solution), the candy, its halves, the
// stars and every object stay on the map, none of their pictures reaching
// past the middle of the box's side walls or under the screen's buttons and
// star counter along its top, as DrawnLayout judges the pictures where they
// are first drawn; this follows what moves too: a swinging candy, a star or
// a hook gliding on its path, a slider's knob.
class InViewCheck {
public:
  // The pictures round the points followed (base units): the candy, a
  // star's body, a rope's hook, a slider's knob, any other object.
  static constexpr float kCandyRadius = 20;
  static constexpr float kStarRadius = 21;
  static constexpr float kHookRadius = 10;
  static constexpr float kKnobRadius = 18;
  static constexpr float kObjectRadius = 15;

  explicit InViewCheck(LevelPlayer& player) : player_(player) {}

  // What first goes out of view in the level left alone for `frames`
  // frames ("candy under the left wall at 12,300 at frame 40"), or empty.
  std::string fault(const std::string& levelText, int frames);

private:
  LevelPlayer& player_;
};
