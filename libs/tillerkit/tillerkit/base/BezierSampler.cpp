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
// sweep does PASSES passes while the points in between stay in registers
// (the last sweep of a curve does what is left).
constexpr int PASSES = 3;

// Point i's lanes: a control point in every lane, or the scratch's working
// point i (its x lanes at 2 * L * i, its y lanes right after them; values go
// through memcpy because the scratch is aligned only for floats).
template <typename Lanes, bool FromControlPoints>
[[gnu::always_inline]] inline void loadPoint(const float* __restrict x0, const float* __restrict y0,
                                             const float* __restrict scratch, int i, Lanes& x,
                                             Lanes& y) {
  constexpr int L = sizeof(Lanes) / sizeof(float);
  if constexpr (FromControlPoints) {
    x = Lanes{} + x0[i];
    y = Lanes{} + y0[i];
  } else {
    std::memcpy(&x, scratch + 2 * L * i, sizeof x);
    std::memcpy(&y, scratch + 2 * L * i + L, sizeof y);
  }
}

// Passes 0 .. Active - 1 at one step of a sweep: per lane each is the pass of
// calcBezierPoint, (1 - t) * point i + t * point i + 1, a product with 1 - t,
// a product with t and their sum, all rounded to single precision (the build
// never fuses a multiply with an add). (x, y) comes in as the newest point of
// the points swept and leaves as the newest point of the last pass.
template <typename Lanes, int Active>
[[gnu::always_inline]] inline void passes(Lanes* keptX, Lanes* keptY, Lanes& x, Lanes& y,
                                          const Lanes& s, const Lanes& t) {
#pragma GCC unroll 16
  for (int p = 0; p < Active; ++p) {
    const Lanes nextX = s * keptX[p] + t * x;
    const Lanes nextY = s * keptY[p] + t * y;
    keptX[p] = x;
    keptY[p] = y;
    x = nextX;
    y = nextY;
  }
}

// The first Passes - 1 steps of a sweep, from step Active - 1 on: at step
// Active - 1 only the passes before Active have their inputs; pass Active
// keeps the point they made for the step after.
template <typename Lanes, bool FromControlPoints, int Active, int Passes>
[[gnu::always_inline]] inline void warmUp(const float* __restrict x0, const float* __restrict y0,
                                          const float* __restrict scratch, Lanes* keptX,
                                          Lanes* keptY, const Lanes& s, const Lanes& t) {
  if constexpr (Active < Passes) {
    Lanes x, y;
    loadPoint<Lanes, FromControlPoints>(x0, y0, scratch, Active, x, y);
    passes<Lanes, Active>(keptX, keptY, x, y, s, t);
    keptX[Active] = x;
    keptY[Active] = y;
    warmUp<Lanes, FromControlPoints, Active + 1, Passes>(x0, y0, scratch, keptX, keptY, s, t);
  }
}

// Passes passes over `count` points (count > Passes), the results written to
// the scratch's points 0 .. count - 1 - Passes. The passes run skewed: at step
// m the sweep reads point m + 1, and pass p makes its point m - p from pass
// p - 1's points m - p (kept from the step before) and m + 1 - p (made just
// now), so each point has the same two inputs as one pass at a time. Pass p
// starts at step p, when its first input points exist.
template <typename Lanes, int Passes, bool FromControlPoints>
[[gnu::always_inline]] inline void sweep(const Curve& c, int count, const Lanes& s,
                                         const Lanes& t) {
  constexpr int L = sizeof(Lanes) / sizeof(float);
  const float* __restrict x0 = c.x;
  const float* __restrict y0 = c.y;
  float* __restrict scratch = c.scratch;
  Lanes keptX[Passes];  // pass p's input point made at the step before
  Lanes keptY[Passes];
  loadPoint<Lanes, FromControlPoints>(x0, y0, scratch, 0, keptX[0], keptY[0]);
  // The first steps, while passes start one after another.
  warmUp<Lanes, FromControlPoints, 1, Passes>(x0, y0, scratch, keptX, keptY, s, t);
  for (int m = Passes - 1; m + 1 < count; ++m) {
    Lanes x, y;
    loadPoint<Lanes, FromControlPoints>(x0, y0, scratch, m + 1, x, y);
    passes<Lanes, Passes>(keptX, keptY, x, y, s, t);
    const int last = m + 1 - Passes;
    std::memcpy(scratch + 2 * L * last, &x, sizeof x);
    std::memcpy(scratch + 2 * L * last + L, &y, sizeof y);
  }
}

// The sweep of `passes` passes, 1 .. Passes.
template <typename Lanes, bool FromControlPoints, int Passes>
[[gnu::always_inline]] inline void sweepOf(const Curve& c, int count, int passes, const Lanes& s,
                                           const Lanes& t) {
  if (passes == Passes) {
    sweep<Lanes, Passes, FromControlPoints>(c, count, s, t);
  } else if constexpr (Passes > 1) {
    sweepOf<Lanes, FromControlPoints, Passes - 1>(c, count, passes, s, t);
  }
}

// The sweep of PASSES passes, or of fewer when fewer are left (count - 1);
// returns the points left.
template <typename Lanes, bool FromControlPoints>
[[gnu::always_inline]] inline int sweepUpToPasses(const Curve& c, int count, const Lanes& s,
                                                  const Lanes& t) {
  const int left = std::min(count - 1, PASSES);
  sweepOf<Lanes, FromControlPoints, PASSES>(c, count, left, s, t);
  return count - left;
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
    int count = sweepUpToPasses<Lanes, true>(c, c.count, s, t);
    while (count > 1) count = sweepUpToPasses<Lanes, false>(c, count, s, t);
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
