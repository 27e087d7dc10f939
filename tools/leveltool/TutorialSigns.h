#pragma once

#include <vector>

#include "KeepRules.h"
#include "LevelAction.h"
#include "LevelLayout.h"

// The chalk signs a teaching level shows by the object it teaches: a double
// arrow along a manual belt, an arrow from a helicopter hook towards where
// the solution drags it, a looping arrow by the handle of a disc, a tap by a
// weight the solution drops again or an arrow along a rocket's push, the
// rings of a tap beside the gaps' mouse where the solution taps it. A sign has
// no words, but the level file names a language for each tutorial element:
// one element is written for every language the game has tutorials in.
class TutorialSigns {
public:
  static void add(LevelLayout& layout, KeepRules::Mechanism mechanism,
                  const std::vector<LevelAction>& solution);
  // The rings of a tap on the gaps' mouse, whose paws hold the candy at (x,
  // y) when the solution taps it, on one side of it (`side` -1 left, 1
  // right). They wait for the mouse to catch the candy: the level waits for
  // that tutorial step.
  static void addMouseTap(LevelLayout& layout, float x, float y, int side);

private:
  static void addPantrySign(LevelLayout& layout, const std::vector<LevelAction>& solution);
  static void addSign(LevelLayout& layout, int sign, float x, float y, float angle,
                      int special = 0);
};
