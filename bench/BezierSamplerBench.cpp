// The rope's drawn curve sampled as a rope of 40 parts samples it every
// step: 40 control points, 117 steps.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "tillerkit/base/BezierSampler.h"

namespace {

constexpr int POINTS = 40;
constexpr int STEPS = (POINTS - 1) * 3;

void BM_BezierSamplerRope(benchmark::State& state) {
  std::vector<Vector> points;
  for (int i = 0; i < POINTS; ++i) {
    points.push_back(Vector{30.0f * static_cast<float>(i), 40.0f * std::sin(0.3f * i)});
  }
  BezierSampler sampler;
  std::vector<Vector> samples;
  for (auto _ : state) {
    samples.clear();
    sampler.sample(points, STEPS, samples);
    benchmark::DoNotOptimize(samples.data());
  }
}
BENCHMARK(BM_BezierSamplerRope)->Unit(benchmark::kMicrosecond);

}  // namespace
