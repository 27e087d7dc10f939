/*
 * Plays a layout the easy ways and keeps the candy's paths, so that places can be tested for lying
 * near them. Paths are played on first need and kept for the object's life, so later calls with
 * other points reuse them.
 */
#include "EasyWays.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kStars = 3;

}  // namespace

const std::vector<std::vector<Vector>>& EasyWays::drops() {
  if (drops_) return *drops_;
  // Set before the early returns, so that an empty list too counts as found.
  drops_.emplace();
  if (rules_.dropMayWin && rules_.mostDropStars >= kStars) return *drops_;
  for (int frame = 0; frame < KeepRules::kDropFrames; frame += KeepRules::kDropStep) {
    const std::optional<LevelAction> drop = KeepRules::drop(probe_, frame);
    if (!drop) break;
    drops_->push_back(player_.play(probeText_, {*drop}, true).path);
  }
  return *drops_;
}

bool EasyWays::shunsLazyPlayer() const { return rules_.lazyPlayer && !rules_.dropMayWin; }

std::vector<bool> EasyWays::nearLazyPlayer(const std::vector<Vector>& points, float reach) {
  std::vector<bool> near(points.size(), false);
  if (!shunsLazyPlayer()) return near;
  if (!lazyGestures_) {
    const bool strokes = false;
    lazyGestures_ = LazyPlayer(player_).family(probeText_, rules_.lazyTaps, strokes);
  }
  size_t left = points.size();
  const auto mark = [&](const std::vector<Vector>& way) {
    for (size_t i = 0; i < points.size(); ++i) {
      if (near[i]) continue;
      near[i] = std::ranges::any_of(
          way, [&](Vector q) { return std::hypot(q.x - points[i].x, q.y - points[i].y) < reach; });
      left -= near[i] ? 1 : 0;
    }
  };
  // The way at an index belongs to the gesture at that index. With two ways kept, a later call
  // marks from those first, then plays the third.
  for (size_t played = 0; left > 0 && played < lazyGestures_->size(); ++played) {
    if (played == lazyWays_.size()) {
      lazyWays_.push_back(player_.play(probeText_, (*lazyGestures_)[played].actions, true).path);
    }
    mark(lazyWays_[played]);
  }
  return near;
}
