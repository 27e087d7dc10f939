#pragma once

#include "classes/level/objects/KVBGameObject.h"
#include "kiln/ConstraintedPoint.h"
#include "tillerkit/base/DynamicArray.h"

// A lantern that swallows the candy and lets it out of another lantern. The
// lanterns of a level live in one class-wide list, which owns them.
//
// This is a stand-in until the lanterns are built: it stands where the level
// puts it (and follows its path), holds a captured candy point at its place
// and draws nothing. The working lantern replaces it behind the same
// operations.
class Lantern : public KVBGameObject {
public:
  // States of lanternState.
  static constexpr int IDLE = 0;
  static constexpr int HOLDING = 1;

  Lantern() = default;

  // A lantern at `position`, added to the class-wide list.
  static Ref<Lantern> createWithPosition(Vector position);
  // Every lantern of the level, in the order they were made (made on first use).
  static DynamicArray* getAllLanterns();
  // Empties the class-wide list, which frees the lanterns.
  static void removeAllLanterns();

  int lanternState = IDLE;

  // The point stays at this lantern, without gravity; every lantern holds.
  void captureCandy(ConstraintedPoint* point);
  // captureCandy for the delayed dispatcher (anything but a point is ignored).
  void captureCandyPoint(Object* point) {
    if (auto* p = dynamic_cast<ConstraintedPoint*>(point)) captureCandy(p);
  }
};
