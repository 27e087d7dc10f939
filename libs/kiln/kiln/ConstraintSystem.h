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
  // Debug drawing: every constraint as a one-pixel line from its point to
  // the other, then every part as a circle of radius 3 (15 vertices), in
  // violet, with texturing off meanwhile. A rope draws itself instead.
  virtual void draw();

  PartList parts;
  int relaxationTimes = 1;
};

// The loops of a step, as plain functions over the parts so that a system
// with its own step (a rope integrates all but its tail) reuses them.
// Null entries are skipped.
void integratePoints(std::span<const Ref<ConstraintedPoint>> points, float dt);
// `passes` Gauss-Seidel passes: each pass relaxes the points in order, every
// correction seeing the earlier ones of the same pass. The result is always
// the one of relaxPointsInOrder, bit for bit; for a chain (relaxesAsChain)
// the passes overlap so that the processor works on several at once.
void relaxPoints(std::span<const Ref<ConstraintedPoint>> points, int passes);
// The same passes run one after the other, point after point.
void relaxPointsInOrder(std::span<const Ref<ConstraintedPoint>> points, int passes);
// Whether relaxing point i touches, of all the points, only point i, point
// i - 1 and pinned points whose place does not change after the first pass,
// apart from the last point, which may also move points that are not in the
// list: then pass p + 1 may relax point i as soon as pass p has relaxed
// point i + 1, with the very same inputs as in order. True for a rope's
// parts from a pinned or free head to its tail, strengthened or not (the
// anchor's limits), every part tied to the one before; false once divided.
bool relaxesAsChain(std::span<const Ref<ConstraintedPoint>> points);
