#include "kiln/ConstraintSystem.h"

#include "tillerkit/base/Diagnostics.h"

ConstraintSystem::ConstraintSystem() = default;

void ConstraintSystem::addPart(ConstraintedPoint* point) {
  if (point == nullptr) {
    reportAssertion("a system part must be a point");
    return;
  }
  parts.emplace_back(point);
}

void ConstraintSystem::addPartAt(ConstraintedPoint* point, int index) {
  if (point == nullptr) {
    reportAssertion("a system part must be a point");
    return;
  }
  if (index < 0 || index > static_cast<int>(parts.size())) {
    reportAssertion("part index outside the system");
    return;
  }
  parts.insert(parts.begin() + index, Ref<ConstraintedPoint>(point));
}

void ConstraintSystem::update(float dt) {
  integratePoints(parts, dt);
  relaxPoints(parts, relaxationTimes);
}

void integratePoints(std::span<const Ref<ConstraintedPoint>> points, float dt) {
  for (ConstraintedPoint* p : points) {
    if (p != nullptr) {
      integratePointVerlet(*p, dt);
    }
  }
}

void relaxPoints(std::span<const Ref<ConstraintedPoint>> points, int passes) {
  for (int pass = 0; pass < passes; ++pass) {
    for (ConstraintedPoint* p : points) {
      if (p != nullptr) {
        satisfyPointConstraints(*p);
      }
    }
  }
}
