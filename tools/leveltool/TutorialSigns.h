#pragma once

#include <vector>

#include "KeepRules.h"
#include "LevelAction.h"
#include "LevelLayout.h"

// The chalk signs a teaching level shows by the object it teaches, from the
// level's start: a double arrow along a manual belt, an arrow from a
// helicopter hook towards where the solution drags it, a looping arrow by the
// handle of a disc, a tap by a weight the solution drops again or an arrow
// along a rocket's push, a tap beside the bubble, pump, ghost, steam valve or
// lantern the solution works, an arrow pointing at the sock that takes the
// candy, at a candy half, at a bouncer or at a spider, the rings of a tap
// beside the gaps' mouse where the solution taps it; the
// puzzle objects' proposer writes its signs with them as it places the
// objects. A sign has no words, but the level file names a language for each
// tutorial element: one element is written for every language the game has
// tutorials in.
class TutorialSigns {
public:
  // The signs by their pictures (tutorial01 to tutorial10).
  enum Sign { kArrow = 1, kCut = 3, kTap = 4, kDoubleArrow = 5, kLoopingArrow = 6 };
  // The dashed line of a cut runs through the middle of its picture, this
  // long (base units), rising this steeply (degrees) when the sign is not
  // turned.
  static constexpr float kCutLength = 63;
  static constexpr float kCutRise = 34.7f;
  // A cut's line keeps this far (base units) from the middle of the candy
  // where it rests: the candy's picture and the line's chalk.
  static constexpr float kCutClearOfCandy = 24;
  // The tutorial steps of the bubble carrying the candy into the map's top
  // right corner and of the gaps' mouse catching the candy.
  static constexpr int kBubbleRideStep = 1;
  static constexpr int kMouseCatchStep = 4;

  // The sign of the object the solution works, where it overlaps nothing
  // (a belt's sign tries other spots along the band); none when it would
  // overlap something at every spot.
  static void add(LevelLayout& layout, KeepRules::Mechanism mechanism,
                  const std::vector<LevelAction>& solution);
  // The rings of a tap on the gaps' mouse, whose paws hold the candy at (x,
  // y) when the solution taps it: beside it towards the map's middle, or on
  // the other side when they would overlap something there, or none. They
  // wait for the mouse to catch the candy: the level waits for that tutorial
  // step.
  static void addMouseTap(LevelLayout& layout, float x, float y);
  // Stands the tap's rings at (x, y), where the finger taps what they
  // teach: the rings placed move there, or new ones come there waiting for
  // that tutorial step (`special`, which the level then waits for).
  static void standRingsAt(LevelLayout& layout, int x, int y, int special);
  // The dashed line of a cut across the ropes of those hooks, crossing no
  // other rope, the ropes as they hang when the cut comes (each hook's, its
  // points from the hook to the candy; LevelPlayer::ropes); false where no
  // such line is found.
  static bool addCutAcross(LevelLayout& layout, const std::vector<int>& hooks,
                           const std::vector<std::vector<Vector>>& ropes);
  // How far the point lies from the segment between `from` and `to`.
  static float apartFromLine(Vector from, Vector to, Vector point);
  // Writes the sign at (x, y), once for every language, before the creature
  // (which the level files list last; at the end while there is none).
  static void addSign(LevelLayout& layout, int sign, int x, int y, float angle, int special = 0);

private:
  struct Spot {
    float x;
    float y;
  };

  static void addPantrySign(LevelLayout& layout, const std::vector<LevelAction>& solution);
  // A tap beside the piece, towards the map's middle first; an arrow beside
  // it pointing at it, from above first.
  static void addTapBeside(LevelLayout& layout, const LevelLayout::Piece& piece);
  static void addArrowAt(LevelLayout& layout, const LevelLayout::Piece& piece);
  // Adds the sign at the first of the spots (kept inside the map's edge)
  // where it overlaps nothing; false when it overlaps something at all.
  static bool addWhereItFits(LevelLayout& layout, int sign, const std::vector<Spot>& spots,
                             float angle, int special = 0);
};
