#pragma once

#include <string>

#include "DrawnLayout.h"
#include "LevelPlayer.h"

// Whether a player sees the whole level before acting: while nobody touches
// it (up to the first action of its solution), the candy, its halves, the
// stars and every object stay on the map, none of their pictures reaching
// past the middle of the box's side walls or under the screen's buttons and
// star counter along its top, as DrawnLayout judges the pictures where they
// are first drawn; this follows what moves too: a swinging candy, a star or
// a hook gliding on its path, a slider's knob. A hook's picture is the one
// the scene draws for it (DrawnLayout::hookReach): a helicopter's blades,
// a bee, a wheel or a spider reach farther than a plain hook.
class InViewCheck {
public:
  // The pictures round the points followed (base units): the candy, a
  // star's body, any other object.
  static constexpr float kCandyRadius = 20;
  static constexpr float kStarRadius = 21;
  static constexpr float kObjectRadius = 15;

  // `drawn` draws the hooks' pictures on the player's device.
  InViewCheck(LevelPlayer& player, DrawnLayout& drawn) : player_(player), drawn_(drawn) {}

  // What first goes out of view in the level left alone for `frames`
  // frames ("candy under the left wall at 12,300 at frame 40"), or empty.
  std::string fault(const std::string& levelText, int frames);

private:
  LevelPlayer& player_;
  DrawnLayout& drawn_;
};
