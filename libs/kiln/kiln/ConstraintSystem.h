#pragma once

#include <span>
#include <vector>

#include "kiln/ConstraintedPoint.h"
#include "tillerkit/base/Object.h"

// The points of a system, in relaxation order.
using PartList = std::vector<Ref<ConstraintedPoint>>;

// A set of points relaxed together. The system owns its parts; their order is
// the order of integration and of relaxation.
class ConstraintSystem : public Object {
public:
  // One relaxation pass per update, no parts.
  ConstraintSystem();

  // Appends a point (null is refused).
  void addPart(ConstraintedPoint* point);
  // Inserts a point before index (0 to parts.size()), moving later parts up.
  void addPartAt(ConstraintedPoint* point, int index);

  // Integrates every part, then relaxationTimes passes over all of them.
  virtual void update(float dt);
  // Draws nothing here; a rope draws itself.
  virtual void draw() {}

  PartList parts;
  int relaxationTimes = 1;
};

// The loops of a step, as plain functions over the parts so that a system
// with its own step (a rope integrates all but its tail) reuses them.
// Null entries are skipped.
void integratePoints(std::span<const Ref<ConstraintedPoint>> points, float dt);
// `passes` Gauss-Seidel passes: each pass relaxes the points in order, every
// correction seeing the earlier ones of the same pass.
void relaxPoints(std::span<const Ref<ConstraintedPoint>> points, int passes);
