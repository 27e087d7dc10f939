#include "tillerkit/base/BezierSampler.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "tillerkit/base/Diagnostics.h"

// One call's data: the control points, the parameters of each sample, a
// scratch space of 2 x MAX_LANES floats per point, and where the samples go.
struct BezierSampler::Curve {
  const float* x;
  const float* y;
  int count;
  const float* t;
  const float* oneMinusT;
  int samples;
  float* scratch;
  Vector* out;
};

namespace {

// The widest lane group any of the samplers below works on.
constexpr int MAX_LANES = 16;

using Curve = BezierSampler::Curve;

// Passes of de Casteljau fused into one sweep over the working points: each
// sweep does PASSES passes while the points in between stay in registers.
constexpr int PASSES = 3;

// Point i's lanes: a control point in every lane, or the scratch's working
// point i (its x lanes at 2 * L * i, its y lanes right after them; values go
// through memcpy because the scratch is aligned only for floats).
template <typename Lanes, bool FromControlPoints>
[[gnu::always_inline]] inline void loadPoint(const Curve& c, int i, Lanes& x, Lanes& y) {
  constexpr int L = sizeof(Lanes) / sizeof(float);
  if constexpr (FromControlPoints) {
    x = Lanes{} + c.x[i];
    y = Lanes{} + c.y[i];
  } else {
    std::memcpy(&x, c.scratch + 2 * L * i, sizeof x);
    std::memcpy(&y, c.scratch + 2 * L * i + L, sizeof y);
  }
}

// Passes passes over `count` points, the results written to the scratch's
// points 0 .. count - 1 - Passes. Per lane each pass is the one of
// calcBezierPoint: point i becomes (1 - t) * point i + t * point i + 1, a
// product with 1 - t, a product with t and their sum, all rounded to single
// precision (the build never fuses a multiply with an add). The passes only
// run skewed: at step m the sweep reads point m + 1, and pass p makes its
// point m + 1 - p from pass p - 1's points m + 1 - p (kept from the step
// before) and m + 2 - p (made just now), so each point has the same two
// inputs as one pass at a time. In the first steps the passes also make
// points before point 0 from the zeros they start with; those are never
// written and feed only each other.
template <typename Lanes, int Passes, bool FromControlPoints>
[[gnu::always_inline]] inline void sweep(const Curve& c, int count, const Lanes& s,
                                         const Lanes& t) {
  constexpr int L = sizeof(Lanes) / sizeof(float);
  Lanes keptX[Passes] = {};  // pass p's point made at the step before, p = 0 .. Passes - 1
  Lanes keptY[Passes] = {};
  loadPoint<Lanes, FromControlPoints>(c, 0, keptX[0], keptY[0]);
  for (int m = 0; m + 1 < count; ++m) {
    Lanes x, y;
    loadPoint<Lanes, FromControlPoints>(c, m + 1, x, y);
#pragma GCC unroll 8
    for (int p = 0; p < Passes; ++p) {
      const Lanes nextX = s * keptX[p] + t * x;
      const Lanes nextY = s * keptY[p] + t * y;
      keptX[p] = x;
      keptY[p] = y;
      x = nextX;
      y = nextY;
    }
    const int last = m + 1 - Passes;
    if (last >= 0) {
      std::memcpy(c.scratch + 2 * L * last, &x, sizeof x);
      std::memcpy(c.scratch + 2 * L * last + L, &y, sizeof y);
    }
  }
}

// de Casteljau for Lanes-wide groups of samples, lane l of a group being
// sample g + l: the first sweep reads the control points, the later ones the
// scratch, until one point is left.
template <typename Lanes>
[[gnu::always_inline]] inline void sampleInLanes(const Curve& c) {
  constexpr int L = sizeof(Lanes) / sizeof(float);
  const float* q = c.scratch;
  for (int g = 0; g < c.samples; g += L) {
    Lanes t;
    Lanes s;
    std::memcpy(&t, c.t + g, sizeof t);
    std::memcpy(&s, c.oneMinusT + g, sizeof s);
    int count = c.count;
    if (count > PASSES) {
      sweep<Lanes, PASSES, true>(c, count, s, t);
      count -= PASSES;
    } else {
      sweep<Lanes, 1, true>(c, count, s, t);
      count -= 1;
    }
    for (; count > PASSES; count -= PASSES) sweep<Lanes, PASSES, false>(c, count, s, t);
    for (; count > 1; count -= 1) sweep<Lanes, 1, false>(c, count, s, t);
    const int lanes = std::min(L, c.samples - g);
    for (int l = 0; l < lanes; ++l) {
      c.out[g + l] = Vector{q[l], q[L + l]};
    }
  }
}

// Four lanes: the vector width every processor of the 64-bit targets has
// (plain code where there is none).
typedef float Lanes4 __attribute__((vector_size(16)));
void sampleInFourLanes(const Curve& c) { sampleInLanes<Lanes4>(c); }

#if defined(__x86_64__)
typedef float Lanes8 __attribute__((vector_size(32)));
typedef float Lanes16 __attribute__((vector_size(64)));
[[gnu::target("avx2")]] void sampleInEightLanes(const Curve& c) { sampleInLanes<Lanes8>(c); }
[[gnu::target("avx512f")]] void sampleInSixteenLanes(const Curve& c) { sampleInLanes<Lanes16>(c); }
#endif

struct LaneSampler {
  int lanes;
  void (*sample)(const Curve&);
};

// The samplers this processor runs, narrowest first. The lane width changes
// only how many samples are worked at once, never a sample's value.
const std::vector<LaneSampler>& samplers() {
  static const std::vector<LaneSampler> all = [] {
    std::vector<LaneSampler> found{{4, sampleInFourLanes}};
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) found.push_back({8, sampleInEightLanes});
    if (__builtin_cpu_supports("avx512f")) found.push_back({16, sampleInSixteenLanes});
#endif
    return found;
  }();
  return all;
}

}  // namespace

std::vector<int> BezierSampler::laneWidths() {
  std::vector<int> widths;
  for (const LaneSampler& s : samplers()) widths.push_back(s.lanes);
  return widths;
}

BezierSampler::BezierSampler(int lanes) : sampleInLanes_(samplers().back().sample) {
  if (lanes == 0) {
    return;
  }
  const auto& all = samplers();
  auto found = std::find_if(all.begin(), all.end(),
                            [lanes](const LaneSampler& s) { return s.lanes == lanes; });
  if (found == all.end()) {
    reportAssertion("this processor has no lane group of " + std::to_string(lanes));
    found = all.begin();
  }
  sampleInLanes_ = found->sample;
}

void BezierSampler::sample(std::span<const Vector> points, int steps, std::vector<Vector>& out) {
  const int count = static_cast<int>(points.size());
  if (count < 2 || steps < 1) {
    return;
  }
  prepareParameters(steps);
  x_.resize(points.size());
  y_.resize(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    x_[i] = points[i].x;
    y_[i] = points[i].y;
  }
  scratch_.resize(points.size() * 2 * MAX_LANES);
  const size_t first = out.size();
  out.resize(first + static_cast<size_t>(steps) + 1);
  sampleInLanes_(Curve{x_.data(), y_.data(), count, t_.data(), oneMinusT_.data(), steps + 1,
                       scratch_.data(), out.data() + first});
}

// t = i / steps as the one-sample construction computes it, the last exactly
// 1; the lanes past the last sample repeat it and are never read.
void BezierSampler::prepareParameters(int steps) {
  if (steps == steps_) {
    return;
  }
  steps_ = steps;
  const size_t padded = (static_cast<size_t>(steps) + MAX_LANES) / MAX_LANES * MAX_LANES;
  t_.assign(padded, 1.0f);
  oneMinusT_.assign(padded, 0.0f);
  for (int i = 0; i < steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    t_[static_cast<size_t>(i)] = t;
    oneMinusT_[static_cast<size_t>(i)] = 1 - t;
  }
}
