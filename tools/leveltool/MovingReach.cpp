#include "MovingReach.h"

#include <algorithm>
#include <cmath>

namespace {

// A pump's flakes leave its nozzle this far in front of it and, slowing,
// still show this far from it (half a second of their flight) and this wide.
constexpr float kPuffStart = 25;
constexpr float kPuffReach = 175;
constexpr float kPuffNear = 8;
constexpr float kPuffFar = 32;
// A steam tube's puffs rise from its middle up to 10% over its strongest
// height (141), growing half again on the way.
constexpr float kSteamReach = 155;
constexpr float kSteamNear = 15;
constexpr float kSteamFar = 32;
// The way is kept where the candy has moved this share of its radius.
constexpr float kWayStep = 0.5f;

Vector pointOf(const LevelLayout::Piece& piece) {
  return Vector{static_cast<float>(piece.x), static_cast<float>(piece.y)};
}
Vector along(Vector from, Vector direction, float length) {
  return Vector{from.x + direction.x * length, from.y + direction.y * length};
}

}  // namespace

bool MovingReach::Stroke::covers(Vector p, float more) const {
  const Vector d{to.x - from.x, to.y - from.y};
  const float length2 = d.x * d.x + d.y * d.y;
  const float t =
      length2 > 0 ? std::clamp(((p.x - from.x) * d.x + (p.y - from.y) * d.y) / length2, 0.0f, 1.0f)
                  : 0.0f;
  const Vector nearest = along(from, d, t);
  const float radius = fromRadius + t * (toRadius - fromRadius) + more;
  return std::hypot(p.x - nearest.x, p.y - nearest.y) <= radius;
}

std::vector<MovingReach::Stroke> MovingReach::of(const LevelLayout& layout) {
  std::vector<Stroke> strokes;
  for (const LevelLayout::Piece& piece : layout.pieces) {
    const Vector p = pointOf(piece);
    const float turn = piece.angle();
    if (piece.name == "pump") {
      // The flakes fly along the pump's angle (0 blows right).
      const Vector direction{std::cos(turn), std::sin(turn)};
      strokes.push_back({along(p, direction, kPuffStart), along(p, direction, kPuffReach),
                         kPuffNear, kPuffFar, "a pump's puff", false});
    } else if (piece.name == "steamTube") {
      // The steam rises from the tube turned by its angle (0 rises up).
      const Vector direction{std::sin(turn), -std::cos(turn)};
      strokes.push_back(
          {p, along(p, direction, kSteamReach), kSteamNear, kSteamFar, "a steam plume", false});
    } else if (piece.name == "gap") {
      // A stroke round the middle line of the mouse's picture.
      constexpr float kHalf = LevelLayout::kMouseHalfWidth;
      const Vector up{std::sin(turn), -std::cos(turn)};
      strokes.push_back({along(p, up, kHalf - LevelLayout::kMouseBottom),
                         along(p, up, -LevelLayout::kMouseTop - kHalf), kHalf, kHalf,
                         "the gaps' mouse", true});
    }
  }
  return strokes;
}

std::vector<MovingReach::Stroke> MovingReach::ofWay(const PlayResult& play,
                                                    const LevelLayout& layout,
                                                    const LevelPlayer& player, float margin) {
  std::vector<Stroke> strokes;
  const auto onMap = [&layout](Vector p) {
    return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(layout.mapWidth) &&
           p.y <= static_cast<float>(layout.mapHeight);
  };
  bool kept = false;
  Vector last{};
  for (size_t frame = 0; frame < play.path.size(); ++frame) {
    const Vector p = player.levelPoint(play.path[frame]);
    if (!onMap(p)) {
      kept = false;
      continue;
    }
    // The bubble carries it from then on, until it pops (a larger picture
    // for the rest of the way is the safe side).
    const bool bubble = play.bubbleFrame >= 0 && static_cast<int>(frame) >= play.bubbleFrame;
    const float radius = (bubble ? kBubbleRadius : kCandyRadius) + margin;
    if (kept && std::hypot(p.x - last.x, p.y - last.y) < radius * kWayStep) continue;
    const char* what = bubble ? "the candy's rise in a bubble" : "the candy's way";
    strokes.push_back({kept ? last : p, p, radius, radius, what, false});
    last = p;
    kept = true;
  }
  return strokes;
}
