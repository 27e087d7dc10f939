#pragma once

#include <optional>
#include <string>
#include <vector>

#include "KeepRules.h"
#include "LazyPlayer.h"
#include "LevelLayout.h"
#include "LevelPlayer.h"

// The ways the candy goes when a layout is played the easy ways that a
// level must not be won by, so that its creature and stars are placed away
// from them: the drop at each moment it is tried (KeepRules::drop) and, in
// a puzzle by the rules that judge a lazy player, his ropes cut one after
// another in order and his taps (LazyPlayer's family without its strokes,
// which are many and meet the candy seldom). The lazy player wins most
// layouts whose creature stands only clear of the drop: his cuts in order
// take the candy where the drop does not. Each is played on the layout
// before its creature and stars are placed, and only once asked for: most
// layouts find no place for the creature at all.
class EasyWays {
public:
  EasyWays(LevelPlayer& player, const LevelLayout& probe, const std::string& probeText,
           const KeepRules::Options& rules)
      : player_(player), probe_(probe), probeText_(probeText), rules_(rules) {}

  // The candy's way after the drop at each moment (none where the drop may
  // win and take every star).
  const std::vector<std::vector<Vector>>& drops();
  // Whether the creature keeps clear of the lazy player's ways too: in a
  // puzzle the drop may not win, by the rules that judge the lazy player.
  bool shunsLazyPlayer() const;
  // Which of the points lie within `reach` of the candy's way after one of
  // the lazy player's cuts and taps (none where his ways are not shunned).
  // His gestures are played one after another, each once for the layout,
  // only until every point is reached: most points lie on his first ways.
  std::vector<bool> nearLazyPlayer(const std::vector<Vector>& points, float reach);
  // Whether the lazy player's ways have been asked for.
  bool lazyPlayed() const { return lazyGestures_.has_value(); }

private:
  LevelPlayer& player_;
  const LevelLayout& probe_;
  const std::string& probeText_;
  const KeepRules::Options& rules_;
  std::optional<std::vector<std::vector<Vector>>> drops_;
  std::optional<std::vector<LazyPlayer::Gesture>> lazyGestures_;
  std::vector<std::vector<Vector>> lazyWays_;  // of the first gestures, as played so far
};
