#pragma once

#include <span>
#include <vector>

#include "tillerkit/base/FrameworkTypes.h"

// Samples the Bezier curve whose control points are all the given points at
// evenly spaced parameters, as the weighted sum of the points with the
// Bernstein weights of each parameter. The weights depend only on the number
// of points and of samples, so they are worked out once (in double
// precision, by de Casteljau's recurrence) and kept for the few curve sizes
// last seen; a sample is then one multiply-add per point and coordinate,
// summed in point order in single precision, the same on every processor
// (the build never fuses a multiply with an add). The first and last samples
// are the first and last points exactly.
//
// A rope of 40 points samples its curve 118 times a step: this costs a
// twentieth of de Casteljau's construction per sample, whose result it
// matches to a few units in the last place of the coordinates.
// One sampler per user; not shared between threads.
class BezierSampler {
public:
  // Appends steps + 1 samples to `out`, at t = i / steps for i = 0 .. steps.
  // Nothing for fewer than two points or fewer than one step.
  void sample(std::span<const Vector> points, int steps, std::vector<Vector>& out);

private:
  // The weights of one curve size: point i's weight at every sample, one
  // row per point.
  struct Weights {
    int points = 0;
    int steps = 0;
    std::vector<float> rows;
  };
  const Weights& weightsFor(int points, int steps);

  std::vector<Weights> kept_;  // the sizes last used, the newest last
  std::vector<float> x_;       // the samples being summed, one array each
  std::vector<float> y_;
};
