#pragma once

#include "KeepRules.h"
#include "LevelLayout.h"
#include "platform/Random.h"

// Proposes the start of a level for a box: the candy, its ropes and hooks,
// and the box's objects placed by rules with random choices. The creature
// and the stars are placed later, on the path of a play that wins.
// Box 1 has ropes, hooks that grab and spikes; box 2 brings bubbles, box 3
// pumps, box 4 socks, box 5 a candy in two halves, box 7 bouncers and
// spiders, each box mixing in the
// objects of the boxes before it (of those the proposer places).
// A teaching layout shows the box's new object alone with one rope.
// Box 6 brings puzzle objects worked by hand (sliding hooks, wheel hooks,
// spike bars that turn at a button), box 8 the gravity switch; their teaching
// layouts show a tutorial sign of the gesture beside the object.
class LayoutProposer {
public:
  // The object the box brings.
  static KeepRules::Mechanism mechanismOf(int box);
  // Whether the proposer can place the objects of the box and of the boxes before it.
  static bool canPropose(int box);

  LevelLayout propose(int box, bool teaching, Random& random) const;

  // How many objects the box teaches, one after the other (its teaching
  // layouts of kind 0, 1, ...); 1 for most boxes.
  static int teachingKinds(int box);
  LevelLayout propose(int box, bool teaching, int teachingKind, Random& random) const;

private:
  void addCandyAndRopes(LevelLayout& layout, int box, bool teaching, Random& random) const;
  void addHalvesAndRopes(LevelLayout& layout, bool teaching, Random& random) const;
  void addGrabbingHook(LevelLayout& layout, Random& random) const;
  void addSpikes(LevelLayout& layout, Random& random) const;
  void addBubbles(LevelLayout& layout, bool teaching, Random& random) const;
  void addPumps(LevelLayout& layout, bool teaching, Random& random) const;
  void addSocks(LevelLayout& layout, bool teaching, Random& random) const;
  void addBouncers(LevelLayout& layout, bool teaching, Random& random) const;

  // Box 6 and 8 objects (LayoutProposerPuzzle.cpp).
  void addPuzzle(LevelLayout& layout, bool teaching, int teachingKind, Random& random) const;
  void makeSlider(LevelLayout& layout, LevelLayout::Piece& hook, bool teaching,
                  Random& random) const;
  void makeWheel(LevelLayout& layout, LevelLayout::Piece& hook, bool teaching) const;
  void addTurningSpikes(LevelLayout& layout, bool teaching, Random& random) const;
  void addGravitySwitch(LevelLayout& layout, bool teaching, Random& random) const;
};
