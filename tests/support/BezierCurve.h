#pragma once

#include <vector>

#include "tillerkit/base/FrameworkTypes.h"

// The Bezier curve whose control points are all the given points, at
// t = i / steps for i = 0 .. steps: de Casteljau's construction in double
// precision, one sample at a time, rounded to single precision at the end.
// What a sampler's samples are checked against.
inline std::vector<Vector> bezierCurve(const std::vector<Vector>& points, int steps) {
  std::vector<Vector> samples;
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    std::vector<double> x;
    std::vector<double> y;
    for (const Vector& p : points) {
      x.push_back(p.x);
      y.push_back(p.y);
    }
    for (size_t count = points.size(); count > 1; --count) {
      for (size_t k = 0; k + 1 < count; ++k) {
        x[k] = (1 - t) * x[k] + t * x[k + 1];
        y[k] = (1 - t) * y[k] + t * y[k + 1];
      }
    }
    samples.push_back(Vector{static_cast<float>(x[0]), static_cast<float>(y[0])});
  }
  return samples;
}
