#include "EasyWays.h"

#include "LazyPlayer.h"

namespace {

constexpr int kStars = 3;

}  // namespace

const std::vector<std::vector<Vector>>& EasyWays::drops() {
  if (drops_) return *drops_;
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

const std::vector<std::vector<Vector>>& EasyWays::lazyPlayer() {
  if (lazy_) return *lazy_;
  lazy_.emplace();
  if (!shunsLazyPlayer()) return *lazy_;
  const bool strokes = false;
  for (const LazyPlayer::Gesture& gesture :
       LazyPlayer(player_).family(probeText_, rules_.lazyTaps, strokes)) {
    lazy_->push_back(player_.play(probeText_, gesture.actions, true).path);
  }
  return *lazy_;
}
