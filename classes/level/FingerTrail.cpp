/*
 * Turns a trail's control points into strip vertices in two passes: it first samples the whole
 * curve, then walks neighbouring samples and sets a vertex on either side of each.
 */
#include "classes/level/FingerTrail.h"

#include <cmath>

#include "tillerkit/support/GLDrawer.h"

namespace {

// The left-hand normal of the direction from a to b; none for equal points.
Vector normalOf(Vector a, Vector b) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  const float length = std::hypot(dx, dy);
  // Equal points would divide by zero; the zero normal instead puts both vertices of the pair on
  // the sample itself.
  if (length == 0) return Vector{};
  return Vector{-dy / length, dx / length};
}

void emitPair(std::vector<Vector>& strip, Vector sample, Vector normal, float h) {
  strip.push_back(Vector{sample.x + h * normal.x, sample.y + h * normal.y});
  strip.push_back(Vector{sample.x - h * normal.x, sample.y - h * normal.y});
}

}  // namespace

std::vector<Vector> fingerTrailStrip(const std::vector<Vector>& controlPoints, float width) {
  std::vector<Vector> strip;
  if (controlPoints.size() < 2) return strip;
  const int n = static_cast<int>(controlPoints.size()) - 1;
  const int sampleCount = 2 * n;
  // The last sample lies one step short of t = 1: n = 2 gives t = 0, 0.25, 0.5 and 0.75.
  const auto step = static_cast<float>(1.0 / sampleCount);
  std::vector<Vector> samples(sampleCount);
  for (int k = 0; k < sampleCount; ++k) {
    samples[k] = calcBezierPoint(controlPoints.data(), n + 1, static_cast<float>(k) * step);
  }
  strip.reserve(4 * static_cast<size_t>(n));
  for (int k = 0; k + 1 < sampleCount; ++k) {
    const Vector normal = normalOf(samples[k], samples[k + 1]);
    // The first sample has no segment before it, so it borrows the normal of the one after it.
    if (k == 0) emitPair(strip, samples[0], normal, 1);
    const bool last = k == sampleCount - 2;
    // With n = 2 and width 8 the half-widths run 1, 3, 5, 1.
    const float h =
        last ? 1 : 1 + static_cast<float>(k + 1) * width / static_cast<float>(sampleCount);
    emitPair(strip, samples[k + 1], normal, h);
  }
  return strip;
}
