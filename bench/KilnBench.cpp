#include <benchmark/benchmark.h>

#include <cmath>
#include <span>
#include <vector>

#include "kiln/ConstraintSystem.h"

namespace {

// A rope as the level builds it: a pinned anchor, light inner parts one
// segment apart, each tied to the one before, and a heavy tail.
constexpr int ROPE_POINTS = 40;
constexpr int PASSES = 30;
constexpr float SEGMENT = 30;
constexpr float STEP = 0.016f;

Ref<ConstraintedPoint> pointAt(Vector p, float weight) {
  auto point = create<ConstraintedPoint>();
  point->setWeight(weight);
  point->pos = p;
  return point;
}

// Parts from an anchor at `from` down towards `to`, ending with `tail`.
PartList buildRope(Vector from, Vector to, const Ref<ConstraintedPoint>& tail) {
  PartList parts;
  const float dx = (to.x - from.x) / (ROPE_POINTS - 1), dy = (to.y - from.y) / (ROPE_POINTS - 1);
  for (int i = 0; i < ROPE_POINTS - 1; ++i) {
    parts.push_back(pointAt(vect(from.x + dx * i, from.y + dy * i), 0.02f));
  }
  parts.push_back(tail);
  parts.front()->setPin(from);
  for (int i = 1; i < ROPE_POINTS; ++i) {
    parts[i]->addConstraintWithRestLengthOfType(parts[i - 1], SEGMENT, CONSTRAINT_EXACT);
  }
  return parts;
}

// What a rope's step does: integrate all but the tail (its owner integrates
// it), then relax all parts.
void stepRope(const PartList& parts) {
  const std::span<const Ref<ConstraintedPoint>> all(parts);
  integratePoints(all.first(all.size() - 1), STEP);
  relaxPoints(all, PASSES);
}

void reportPerPointPass(benchmark::State& state, int ropes) {
  state.counters["per_point_pass"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * ropes * ROPE_POINTS * PASSES,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One whole rope stepped as a system of its own.
void BM_KilnRopeStep(benchmark::State& state) {
  globalGravity = vect(0, 784);
  auto system = create<ConstraintSystem>();
  system->parts = buildRope(vect(0, 0), vect(0, (ROPE_POINTS - 1) * SEGMENT),
                            pointAt(vect(0, (ROPE_POINTS - 1) * SEGMENT), 1));
  system->relaxationTimes = PASSES;
  for (auto _ : state) {
    system->update(STEP);
    benchmark::DoNotOptimize(system->parts.back()->pos);
  }
  reportPerPointPass(state, 1);
  globalGravity = Vector{};
}
BENCHMARK(BM_KilnRopeStep);

// A busy level: six ropes from anchors around the candy, all holding the one
// candy point, which the level integrates once per step.
void BM_KilnLevelStep(benchmark::State& state) {
  constexpr int ROPES = 6;
  globalGravity = vect(0, 784);
  const Vector centre = vect(600, 900);
  auto candy = pointAt(centre, 1);
  std::vector<PartList> ropes;
  for (int r = 0; r < ROPES; ++r) {
    const float angle = static_cast<float>(r) * 6.2831853f / ROPES;
    const float reach = (ROPE_POINTS - 1) * SEGMENT * 0.9f;
    ropes.push_back(buildRope(vect(centre.x + reach * std::cos(angle),
                                   centre.y + reach * std::sin(angle)),
                              centre, candy));
  }
  for (auto _ : state) {
    integratePointVerlet(*candy, STEP);
    for (const PartList& rope : ropes) {
      stepRope(rope);
    }
    benchmark::DoNotOptimize(candy->pos);
  }
  reportPerPointPass(state, ROPES);
  globalGravity = Vector{};
}
BENCHMARK(BM_KilnLevelStep);

}  // namespace
