/*
 * Measures how alike two levels look by comparing where their objects stand, kind by kind. Each
 * level's objects are grouped by element name and shifted round their shared middle, then every
 * group is matched with the other level's group of that name. The second level is tried as it is
 * and mirrored, and the smaller result counts.
 */
#include "LevelLikeness.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

struct Point {
  float x;
  float y;
};

// The level's objects by kind, round their middle, mirrored when asked.
std::map<std::string, std::vector<Point>> centred(const LevelLayout& layout, bool mirror) {
  std::map<std::string, std::vector<Point>> kinds;
  float sumX = 0;
  float sumY = 0;
  int count = 0;
  for (const LevelLayout::Piece& piece : layout.pieces) {
    // Skipped before the sums, so a sign does not shift the middle the other objects are measured
    // from.
    if (piece.name.rfind("tutorial", 0) == 0 || piece.name.rfind("hidden", 0) == 0) continue;
    const float x = static_cast<float>(mirror ? layout.mapWidth - piece.x : piece.x);
    kinds[piece.name].push_back({x, static_cast<float>(piece.y)});
    sumX += x;
    sumY += static_cast<float>(piece.y);
    ++count;
  }
  if (count == 0) return kinds;
  for (auto& [name, points] : kinds) {
    for (Point& p : points) {
      p.x -= sumX / static_cast<float>(count);
      p.y -= sumY / static_cast<float>(count);
    }
  }
  return kinds;
}

// The farthest any point of `from` lies from the nearest of `to`.
float farthestNearest(const std::vector<Point>& from, const std::vector<Point>& to) {
  float farthest = 0;
  for (const Point& p : from) {
    float nearest = LevelLikeness::kApart;
    for (const Point& q : to) nearest = std::min(nearest, std::hypot(p.x - q.x, p.y - q.y));
    farthest = std::max(farthest, nearest);
  }
  return farthest;
}

float between(const std::map<std::string, std::vector<Point>>& a,
              const std::map<std::string, std::vector<Point>>& b) {
  // Equal numbers of kinds, with each kind of `a` found in `b` below, leave no room for a kind
  // only `b` has.
  if (a.size() != b.size()) return LevelLikeness::kApart;
  float farthest = 0;
  for (const auto& [name, points] : a) {
    const auto other = b.find(name);
    if (other == b.end() || other->second.size() != points.size()) return LevelLikeness::kApart;
    // Both directions are needed, as several points may share one nearest: {0, 10} against {0,
    // 100} on a line gives 10 one way and 90 the other.
    farthest = std::max(
        {farthest, farthestNearest(points, other->second), farthestNearest(other->second, points)});
  }
  return farthest;
}

}  // namespace

float LevelLikeness::distance(const LevelLayout& a, const LevelLayout& b) {
  const auto plain = centred(a, false);
  return std::min(between(plain, centred(b, false)), between(plain, centred(b, true)));
}
