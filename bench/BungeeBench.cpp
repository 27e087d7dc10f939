#include <benchmark/benchmark.h>

#include "classes/level/objects/Bungee.h"
#include "tillerkit/base/DeviceFlags.h"

namespace {

constexpr int ROPE_POINTS = 40;
constexpr float STEP = 0.016f;

// One rope step as the level runs it: the cut fade check, the integration of
// every part but the tail, 30 relaxation passes, then the sampling of the
// drawn curve and its stretch level. The per-point-pass figure compares with
// the bare physics of BM_KilnRopeStep.
void BM_BungeeStep(benchmark::State& state) {
  IS_RETINA = false;
  globalGravity = vect(0, 784);
  // A hanging rope of 40 parts: 38 whole segments rolled in past the first.
  const float segments = ROPE_POINTS - 2;
  auto rope = create<Bungee>(nullptr, 0, 0, nullptr, 0, (ROPE_POINTS - 1) * 30.0f, segments * 30);
  rope->bungeeAnchor->setPin(rope->bungeeAnchor->pos);
  if (rope->parts.size() != ROPE_POINTS) {
    state.SkipWithError("the rope does not have the expected number of parts");
    return;
  }
  for (auto _ : state) {
    rope->update(STEP);
    benchmark::DoNotOptimize(rope->drawPts.data());
  }
  state.counters["per_point_pass"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * ROPE_POINTS * rope->relaxationTimes,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  globalGravity = Vector{};
}
BENCHMARK(BM_BungeeStep);

}  // namespace
