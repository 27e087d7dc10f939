#pragma once

#include <vector>

#include "tillerkit/base/FrameworkTypes.h"

// The picture of a finger's cut trail: a triangle strip along the Bezier
// curve through the trail's points (oldest first), thin at the oldest point,
// widening towards the newest and ending in a point just before it.
//
// With n + 1 control points (n segments) the curve is sampled 2n times at
// t = k / (2n); each sample gives two vertices (sample ± h·normal), 4n in
// all, h = 1 at both ends and 1 + (k + 1) · width / (2n) between. Fewer than
// two control points give no vertices.
std::vector<Vector> fingerTrailStrip(const std::vector<Vector>& controlPoints, float width);
