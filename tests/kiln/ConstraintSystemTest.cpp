#include "kiln/ConstraintSystem.h"

#include <gtest/gtest.h>

#include "tillerkit/base/Diagnostics.h"

namespace {

Ref<ConstraintedPoint> restingPointAt(float x, float y) {
  auto p = create<ConstraintedPoint>();
  p->pos = vect(x, y);
  p->disableGravity = true;
  return p;
}

// The anchor (index 0) is pinned and its own constraint asks it to move; the
// next point starts 30 away with rest length 10, so each pass halves its
// error of 20.
TEST(ConstraintSystem, APinnedPartStaysAndItsNeighbourHalvesTheErrorEachPass) {
  struct Case {
    int passes;
    float end;
  } cases[] = {{1, 20}, {2, 15}, {3, 12.5f}};
  for (const Case& c : cases) {
    auto system = create<ConstraintSystem>();
    auto anchor = restingPointAt(0, 0), part = restingPointAt(30, 0);
    anchor->setPin(anchor->pos);
    anchor->addConstraintWithRestLengthOfType(part, 10, CONSTRAINT_EXACT);
    part->addConstraintWithRestLengthOfType(anchor, 10, CONSTRAINT_EXACT);
    system->addPart(anchor);
    system->addPart(part);
    system->relaxationTimes = c.passes;

    system->update(0.016f);
    EXPECT_EQ(anchor->pos, vect(0, 0)) << c.passes << " passes";
    EXPECT_FLOAT_EQ(part->pos.x, c.end) << c.passes << " passes";
  }
}

TEST(ConstraintSystem, PartsAreInsertedBeforeTheIndexAndBadOnesRefused) {
  auto system = create<ConstraintSystem>();
  auto a = create<ConstraintedPoint>(), b = create<ConstraintedPoint>(),
       c = create<ConstraintedPoint>();
  system->addPart(a);
  system->addPart(c);
  system->addPartAt(b, 1);
  EXPECT_EQ(system->parts, (PartList{a, b, c}));

  AssertionCapture capture;
  system->addPartAt(b, 4);
  system->addPartAt(b, -1);
  system->addPart(nullptr);
  EXPECT_EQ(capture.count(), 3);
  EXPECT_EQ(system->parts.size(), 3u);
}

}  // namespace
