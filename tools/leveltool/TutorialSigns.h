#pragma once

#include <vector>

#include "KeepRules.h"
#include "LevelAction.h"
#include "LevelLayout.h"

// The chalk signs a teaching level shows by the object it teaches: a double
// arrow along a manual belt, an arrow from a helicopter hook towards where
// the solution drags it, a looping arrow by the handle of a disc, a tap by a
// weight the solution drops again or an arrow along a rocket's push. A sign has
// no words, but the level file names a language for each tutorial element:
// one element is written for every language the game has tutorials in.
class TutorialSigns {
public:
  static void add(LevelLayout& layout, KeepRules::Mechanism mechanism,
                  const std::vector<LevelAction>& solution);

private:
  static void addPantrySign(LevelLayout& layout, const std::vector<LevelAction>& solution);
  static void addSign(LevelLayout& layout, int sign, float x, float y, float angle);
};
