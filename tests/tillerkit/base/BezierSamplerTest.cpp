#include "tillerkit/base/BezierSampler.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "tillerkit/base/Diagnostics.h"

namespace {

// de Casteljau one sample at a time, the construction the sampler must match
// bit for bit: t = i / steps (the last exactly 1), then passes of
// (1 - t) * q[i] + t * q[i + 1] in place.
std::vector<Vector> oneAtATime(const std::vector<Vector>& points, int steps) {
  std::vector<Vector> samples;
  for (int i = 0; i <= steps; ++i) {
    const float t = i == steps ? 1.0f : static_cast<float>(i) / static_cast<float>(steps);
    std::vector<Vector> q = points;
    for (size_t count = q.size(); count > 1; --count) {
      for (size_t k = 0; k + 1 < count; ++k) {
        q[k] = Vector{(1 - t) * q[k].x + t * q[k + 1].x, (1 - t) * q[k].y + t * q[k + 1].y};
      }
    }
    samples.push_back(q[0]);
  }
  return samples;
}

// The first sample whose bits differ, -1 when all are the same.
int firstDifference(const std::vector<Vector>& a, const std::vector<Vector>& b) {
  if (a.size() != b.size()) return 0;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::bit_cast<std::uint32_t>(a[i].x) != std::bit_cast<std::uint32_t>(b[i].x) ||
        std::bit_cast<std::uint32_t>(a[i].y) != std::bit_cast<std::uint32_t>(b[i].y)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// A wavy chain of points with coordinates of mixed sizes and signs, so that
// roundings differ from sample to sample.
std::vector<Vector> wavyPoints(int count, float scale) {
  std::vector<Vector> points;
  std::uint32_t seed = 12345u + static_cast<std::uint32_t>(count);
  for (int i = 0; i < count; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const float jitter = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    points.push_back(Vector{scale * (static_cast<float>(i) * 0.731f + jitter),
                            scale * (jitter * 3.3f - static_cast<float>(i % 7) * 1.17f)});
  }
  return points;
}

TEST(BezierSampler, EveryLaneWidthGivesTheOneAtATimeSamplesBitForBit) {
  struct Case {
    int points;
    int steps;
    float scale;
  } cases[] = {
      {2, 1, 1},        {2, 3, 1},     {3, 6, 30},   {4, 9, 0.001f},  // shorter than a group
      {5, 15, 60},      {17, 48, 30},  {34, 99, 60}, {40, 117, 30},   // ropes' sample counts
      {40, 117, -1e6f}, {70, 207, 30}, {100, 13, 5},                  // long, few samples
  };
  for (int lanes : BezierSampler::laneWidths()) {
    BezierSampler sampler(lanes);
    for (const Case& c : cases) {
      const std::vector<Vector> points = wavyPoints(c.points, c.scale);
      std::vector<Vector> samples;
      sampler.sample(points, c.steps, samples);
      EXPECT_EQ(firstDifference(samples, oneAtATime(points, c.steps)), -1)
          << lanes << " lanes, " << c.points << " points, " << c.steps << " steps";
    }
  }
}

TEST(BezierSampler, AppendsToWhatIsThereAndSamplesNothingWithoutACurve) {
  BezierSampler sampler;
  const std::vector<Vector> line{{0, 0}, {8, 4}};
  std::vector<Vector> samples{{-1, -1}};
  sampler.sample(line, 4, samples);
  EXPECT_EQ(samples, (std::vector<Vector>{{-1, -1}, {0, 0}, {2, 1}, {4, 2}, {6, 3}, {8, 4}}));

  sampler.sample(std::vector<Vector>{{5, 5}}, 4, samples);
  sampler.sample(line, 0, samples);
  EXPECT_EQ(samples.size(), 6u) << "one point or no step: nothing";
}

TEST(BezierSampler, AnUnknownLaneWidthIsReportedAndSamplesAllTheSame) {
  AssertionCapture capture;
  BezierSampler sampler(3);
  EXPECT_EQ(capture.count(), 1);
  const std::vector<Vector> points = wavyPoints(9, 10);
  std::vector<Vector> samples;
  sampler.sample(points, 24, samples);
  EXPECT_EQ(firstDifference(samples, oneAtATime(points, 24)), -1);
}

}  // namespace
