#include "tillerkit/base/BezierSampler.h"

#include <algorithm>
#include <cstring>

namespace {

// A rope samples one curve, or two pieces once cut, and a rolling rope
// changes its size now and then: a few sizes cover what one sampler meets.
constexpr size_t kKeptSizes = 4;

// Rows and sums are padded to whole groups of the widest lane group below,
// so that the sums run without a scalar tail (the padding weighs nothing).
constexpr size_t kMaxLanes = 8;

size_t paddedLength(int steps) {
  return (static_cast<size_t>(steps) + kMaxLanes) / kMaxLanes * kMaxLanes;
}

// The Bernstein weights of `points` points at t = i / steps, row by row:
// row p holds point p's weight at every sample.
std::vector<float> bernsteinRows(int points, int steps) {
  const size_t samples = static_cast<size_t>(steps) + 1;
  const size_t stride = paddedLength(steps);
  std::vector<float> rows(static_cast<size_t>(points) * stride, 0.0f);
  std::vector<double> w(static_cast<size_t>(points));
  for (size_t s = 0; s < samples; ++s) {
    const double t = static_cast<double>(s) / steps;
    // Degree by degree: w[k] of degree d is (1 - t) w[k] + t w[k - 1] of
    // degree d - 1, from the top down so that w[k - 1] is still the old one.
    std::fill(w.begin(), w.end(), 0.0);
    w[0] = 1;
    for (int d = 1; d < points; ++d) {
      for (int k = d; k > 0; --k) w[k] = (1 - t) * w[k] + t * w[k - 1];
      w[0] *= 1 - t;
    }
    for (int p = 0; p < points; ++p) {
      rows[static_cast<size_t>(p) * stride + s] = static_cast<float>(w[p]);
    }
  }
  return rows;
}

// Adds each point times its row of weights to the sums, point after point,
// a lane group of samples at a time. Every lane does the same product and
// sum, so the lane width never changes a sample.
template <typename Lanes>
[[gnu::always_inline]] inline void sumInLanes(const float* rows, size_t stride,
                                              const Vector* points, int count, float* x, float* y) {
  constexpr size_t L = sizeof(Lanes) / sizeof(float);
  for (size_t s = 0; s < stride; s += L) {
    Lanes sx{};
    Lanes sy{};
    for (int p = 0; p < count; ++p) {
      Lanes w;
      std::memcpy(&w, rows + static_cast<size_t>(p) * stride + s, sizeof w);
      sx += w * points[p].x;
      sy += w * points[p].y;
    }
    std::memcpy(x + s, &sx, sizeof sx);
    std::memcpy(y + s, &sy, sizeof sy);
  }
}

typedef float Lanes4 __attribute__((vector_size(16)));
void sumInFourLanes(const float* rows, size_t stride, const Vector* points, int count, float* x,
                    float* y) {
  sumInLanes<Lanes4>(rows, stride, points, count, x, y);
}

using SumFunction = void (*)(const float*, size_t, const Vector*, int, float*, float*);

#if defined(__x86_64__)
typedef float Lanes8 __attribute__((vector_size(32)));
[[gnu::target("avx2")]] void sumInEightLanes(const float* rows, size_t stride, const Vector* points,
                                             int count, float* x, float* y) {
  sumInLanes<Lanes8>(rows, stride, points, count, x, y);
}
#endif

// The widest lane group this processor runs.
SumFunction widestSum() {
#if defined(__x86_64__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return sumInEightLanes;
#endif
  return sumInFourLanes;
}

}  // namespace

const BezierSampler::Weights& BezierSampler::weightsFor(int points, int steps) {
  auto found = std::find_if(kept_.begin(), kept_.end(), [&](const Weights& w) {
    return w.points == points && w.steps == steps;
  });
  if (found == kept_.end()) {
    if (kept_.size() == kKeptSizes) kept_.erase(kept_.begin());
    kept_.push_back(Weights{points, steps, bernsteinRows(points, steps)});
    return kept_.back();
  }
  std::rotate(found, found + 1, kept_.end());
  return kept_.back();
}

void BezierSampler::sample(std::span<const Vector> points, int steps, std::vector<Vector>& out) {
  const int count = static_cast<int>(points.size());
  if (count < 2 || steps < 1) {
    return;
  }
  const Weights& weights = weightsFor(count, steps);
  const size_t samples = static_cast<size_t>(steps) + 1;
  const size_t stride = paddedLength(steps);
  x_.resize(stride);
  y_.resize(stride);
  float* x = x_.data();
  float* y = y_.data();
  static const SumFunction sum = widestSum();
  sum(weights.rows.data(), stride, points.data(), count, x, y);
  // The ends are the end points themselves: their weights are exactly one
  // and zero, but a sum of zeros can still turn -0 into 0.
  x[0] = points.front().x;
  y[0] = points.front().y;
  x[samples - 1] = points.back().x;
  y[samples - 1] = points.back().y;
  const size_t first = out.size();
  out.resize(first + samples);
  for (size_t s = 0; s < samples; ++s) out[first + s] = Vector{x[s], y[s]};
}
