#pragma once

#include <span>
#include <vector>

#include "tillerkit/base/FrameworkTypes.h"

// Samples the Bezier curve whose control points are all the given points at
// evenly spaced parameters, by de Casteljau's construction: each pass
// replaces point i by (1 - t) * point i + t * point i + 1, in single
// precision, until one point is left.
//
// Every working point is made by exactly the operations, from exactly the
// same two points, of the one-sample-at-a-time construction
// (calcBezierPoint), so the samples are the same bit for bit; but several
// samples are worked at once, one per lane of the widest vector unit the
// processor has, and a few passes at once, in registers. What does not
// change between calls (the parameters of a sample count, the scratch
// space) is kept, so sampling allocates nothing once the sampler has seen
// its largest curve. One sampler per user; not shared between threads.
class BezierSampler {
public:
  // The lane group widths this processor runs, narrowest first (4, then 8
  // and 16 where the vector unit has them).
  static std::vector<int> laneWidths();

  // Works `lanes` samples at once: one of laneWidths(), the widest when not
  // given (another value is reported and gives the narrowest).
  explicit BezierSampler(int lanes = 0);

  // Appends steps + 1 samples to `out`, at t = i / steps for i = 0 .. steps
  // (the last one at exactly 1). Nothing for fewer than two points or fewer
  // than one step.
  void sample(std::span<const Vector> points, int steps, std::vector<Vector>& out);

  // One call's data, as the lane group samplers read it.
  struct Curve;

private:
  void prepareParameters(int steps);

  void (*sampleInLanes_)(const Curve&);
  int steps_ = -1;                // the sample count the parameters are for
  std::vector<float> t_;          // t of each sample, padded to whole lane groups
  std::vector<float> oneMinusT_;  // 1 - t of each sample, padded likewise
  std::vector<float> x_;          // the points' coordinates, one array each
  std::vector<float> y_;
  std::vector<float> scratch_;  // the working points of one lane group
};
