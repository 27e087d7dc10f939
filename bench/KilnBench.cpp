#include <benchmark/benchmark.h>

#include <cmath>
#include <span>
#include <vector>

#include "bench/support/PairedTiming.h"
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

void reportPerPointPass(benchmark::State& state, int ropes) {
  state.counters["per_point_pass"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * ropes * ROPE_POINTS * PASSES,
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
class LevelRopes {
public:
  static constexpr int ROPES = 6;

  LevelRopes() {
    const Vector centre = vect(600, 900);
    candy_ = pointAt(centre, 1);
    for (int r = 0; r < ROPES; ++r) {
      const float angle = static_cast<float>(r) * 6.2831853f / ROPES;
      const float reach = (ROPE_POINTS - 1) * SEGMENT * 0.9f;
      ropes_.push_back(
          buildRope(vect(centre.x + reach * std::cos(angle), centre.y + reach * std::sin(angle)),
                    centre, candy_));
    }
  }

  // One step, the ropes relaxed by `relax` (relaxPoints or its in-order form).
  template <typename Relax>
  void step(Relax relax) {
    integratePointVerlet(*candy_, STEP);
    for (const PartList& rope : ropes_) {
      const std::span<const Ref<ConstraintedPoint>> all(rope);
      integratePoints(all.first(all.size() - 1), STEP);
      relax(all, PASSES);
    }
    benchmark::DoNotOptimize(candy_->pos);
  }

private:
  Ref<ConstraintedPoint> candy_;
  std::vector<PartList> ropes_;
};

void BM_KilnLevelStep(benchmark::State& state) {
  globalGravity = vect(0, 784);
  LevelRopes level;
  for (auto _ : state) {
    level.step(relaxPoints);
  }
  reportPerPointPass(state, LevelRopes::ROPES);
  globalGravity = Vector{};
}
BENCHMARK(BM_KilnLevelStep);

// The same level step with the ropes' passes overlapped (relaxPoints) against
// its twin relaxed pass after pass, point after point: both reach the same
// places bit for bit, so both meet the same work at every iteration.
void BM_KilnLevelStepOverInOrder(benchmark::State& state) {
  globalGravity = vect(0, 784);
  LevelRopes level;
  LevelRopes twin;
  timeAgainstReference(
      state, [&] { level.step(relaxPoints); }, [&] { twin.step(relaxPointsInOrder); });
  globalGravity = Vector{};
}
BENCHMARK(BM_KilnLevelStepOverInOrder)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
