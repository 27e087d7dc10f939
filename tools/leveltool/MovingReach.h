#pragma once

#include <string>
#include <vector>

#include "LevelLayout.h"
#include "LevelPlayer.h"

// Where the level's moving pictures go, not only where they start: the
// candy along a play's way (larger while a bubble carries it; a rocket is
// not drawn once it flies with the candy), a pump's puff of flakes as far as it shows, a steam
// tube's plume at its strongest and the box gaps' mouse standing out of its
// hole. Each is a stroke of the map, in base units, widening from its start
// to its end. Words must lie clear of them all; a star clear of the mouse
// (the candy takes the stars on its way, the puffs and the steam are light
// enough to show a star through).
class MovingReach {
public:
  struct Stroke {
    Vector from;
    Vector to;
    float fromRadius = 0;
    float toRadius = 0;
    std::string what;
    bool coversStars = false;

    // Whether the point (base units) lies under the stroke, widened by `more`.
    bool covers(Vector p, float more = 0) const;
  };

  // The candy's picture round its point, a bubble's with the candy in it
  // (base units).
  static constexpr float kCandyRadius = 20;
  static constexpr float kBubbleRadius = 32;

  // The strokes of the layout's moving objects; those of the candy along a
  // play's way (its path kept, in the scene's points the player maps back),
  // widened by `margin` (base units).
  static std::vector<Stroke> of(const LevelLayout& layout);
  static std::vector<Stroke> ofWay(const PlayResult& play, const LevelLayout& layout,
                                   const LevelPlayer& player, float margin = 0);
};
