#include <cmath>
#include <numbers>

#include "LayoutProposer.h"

// Box 11: discs the ropes' hooks lie on, which the player turns by a handle
// on the rim to swing the hooks round the disc's centre.

namespace {

// The disc and its handles lie this far inside the map.
constexpr float kInside = 15;

// A disc with the hook on it, off its centre; false when a handle or the
// disc's centre would leave the map.
bool addDiscUnder(LevelLayout& layout, const LevelLayout::Piece& hook, bool teaching,
                  Random& random) {
  const int size = random.rangeInt(50, 90);
  const double away = random.rangeFloat(0.35f, 0.8f) * static_cast<float>(size);
  const double towards = random.rangeFloat(0, 360) * std::numbers::pi / 180.0;
  const double cx = hook.x + away * std::cos(towards);
  const double cy = hook.y + away * std::sin(towards);
  const int handleAngle = random.rangeInt(0, 359);
  const double handle = handleAngle * std::numbers::pi / 180.0;
  const auto inside = [&layout](double x, double y) {
    return x >= kInside && x <= layout.mapWidth - kInside && y >= LevelLayout::kTopBar &&
           y <= layout.mapHeight - kInside;
  };
  for (const int side : {-1, 1}) {
    if (!inside(cx + side * size * std::cos(handle), cy + side * size * std::sin(handle)))
      return false;
  }
  // The handles lie under the top bar, the disc mostly too.
  if (!inside(cx, cy) || cy - size / 2.0 < LevelLayout::kTopBar) return false;
  layout.add("rotatedCircle", static_cast<int>(std::lround(cx)), static_cast<int>(std::lround(cy)),
             {{"size", std::to_string(size)},
              {"handleAngle", std::to_string(handleAngle)},
              {"oneHandle", teaching || random.nextFloat() < 0.5f ? "true" : "false"}});
  return true;
}

}  // namespace

// A disc under a rope's hook (past the teaching levels sometimes under two).
void LayoutProposer::addDiscs(LevelLayout& layout, bool teaching, Random& random) const {
  underRopeHooks(layout, teaching, random, [&](const LevelLayout::Piece& hook) {
    return addDiscUnder(layout, hook, teaching, random);
  });
}
