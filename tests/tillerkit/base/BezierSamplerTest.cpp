#include "tillerkit/base/BezierSampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "support/BezierCurve.h"

namespace {

// The largest distance from a sample to the curve's point at its parameter,
// over the largest coordinate of the control points.
double relativeError(const std::vector<Vector>& samples, const std::vector<Vector>& curve,
                     const std::vector<Vector>& points) {
  double size = 0;
  for (const Vector& p : points)
    size = std::max({size, std::abs(double{p.x}), std::abs(double{p.y})});
  double worst = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    worst = std::max({worst, std::abs(double{samples[i].x} - curve[i].x),
                      std::abs(double{samples[i].y} - curve[i].y)});
  }
  return worst / size;
}

bool sameBits(const std::vector<Vector>& a, const std::vector<Vector>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::bit_cast<std::uint32_t>(a[i].x) != std::bit_cast<std::uint32_t>(b[i].x) ||
        std::bit_cast<std::uint32_t>(a[i].y) != std::bit_cast<std::uint32_t>(b[i].y)) {
      return false;
    }
  }
  return true;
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

TEST(BezierSampler, SamplesLieOnTheCurveAndEndOnItsEndPoints) {
  struct Case {
    int points;
    int steps;
    float scale;
  } cases[] = {
      {2, 1, 1},     {2, 3, 1},    {3, 6, 30},    {4, 9, 0.001f},   {5, 15, 60},
      {17, 48, 30},  {34, 99, 60}, {40, 117, 30}, {40, 117, -1e6f},  // ropes' sample counts
      {70, 207, 30}, {100, 13, 5},                                   // long, few samples
  };
  BezierSampler sampler;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.points) + " points, " + std::to_string(c.steps) + " steps");
    const std::vector<Vector> points = wavyPoints(c.points, c.scale);
    std::vector<Vector> samples;
    sampler.sample(points, c.steps, samples);
    ASSERT_EQ(samples.size(), static_cast<size_t>(c.steps) + 1);
    EXPECT_LT(relativeError(samples, bezierCurve(points, c.steps), points), 1e-5);
    EXPECT_EQ(samples.front(), points.front());
    EXPECT_EQ(samples.back(), points.back());
  }
}

// A rope's two pieces, sampled in turn step after step, and a rope that
// grows: each curve gets the same bits as from a sampler of its own.
TEST(BezierSampler, CurvesOfSeveralSizesInTurnGetTheSameSamplesEveryTime) {
  const std::vector<Vector> pieces[] = {wavyPoints(12, 30), wavyPoints(27, 30), wavyPoints(5, 60),
                                        wavyPoints(40, 30), wavyPoints(41, 30), wavyPoints(12, 7)};
  std::vector<std::vector<Vector>> alone;
  for (const auto& piece : pieces) {
    BezierSampler own;
    own.sample(piece, (static_cast<int>(piece.size()) - 1) * 3, alone.emplace_back());
  }
  BezierSampler shared;
  for (int round = 0; round < 3; ++round) {
    for (size_t i = 0; i < std::size(pieces); ++i) {
      std::vector<Vector> samples;
      shared.sample(pieces[i], (static_cast<int>(pieces[i].size()) - 1) * 3, samples);
      EXPECT_TRUE(sameBits(samples, alone[i])) << "round " << round << ", piece " << i;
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

}  // namespace
