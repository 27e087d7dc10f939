// The rope's drawn curve sampled at each lane width this processor runs: 40
// control points, 117 steps, as a rope of 40 parts samples it every step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tillerkit/base/BezierSampler.h"

namespace {

constexpr int POINTS = 40;
constexpr int STEPS = (POINTS - 1) * 3;

void BM_BezierSamplerLanes(benchmark::State& state) {
  const int lanes = static_cast<int>(state.range(0));
  const std::vector<int> widths = BezierSampler::laneWidths();
  if (std::find(widths.begin(), widths.end(), lanes) == widths.end()) {
    state.SkipWithError("this processor has no such lane group");
    return;
  }
  std::vector<Vector> points;
  for (int i = 0; i < POINTS; ++i) {
    points.push_back(Vector{30.0f * static_cast<float>(i), 40.0f * std::sin(0.3f * i)});
  }
  BezierSampler sampler(lanes);
  std::vector<Vector> samples;
  for (auto _ : state) {
    samples.clear();
    sampler.sample(points, STEPS, samples);
    benchmark::DoNotOptimize(samples.data());
  }
}
BENCHMARK(BM_BezierSamplerLanes)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
