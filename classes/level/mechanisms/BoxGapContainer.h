#pragma once

#include "kiln/ConstraintedPoint.h"
#include "tillerkit/visual/BaseElement.h"

// The box gaps of a level under their indexes (children by id), and the
// mouse that runs between them and catches the candy.
//
// This is a stand-in until the box gaps are built: it keeps the gaps, its
// mouse never comes out, holds or catches anything, and nothing is drawn.
// The working container replaces it behind the same operations.
class BoxGapContainer : public BaseElement {
public:
  // Indexes a gap may have (the mouse's gaps are numbered in this range).
  static constexpr int MAX_GAPS = 64;

  // Whether the mouse holds the candy: never.
  bool isHoldingCandy() const { return false; }
  // Whether the mouse can catch the point: never.
  bool canCatchCandy(const ConstraintedPoint* /*point*/) const { return false; }
  void catchCandy(ConstraintedPoint* /*point*/) {}
  void releaseCandy() {}
  // The level was won: the mouse stops.
  void levelWon() {}
};
