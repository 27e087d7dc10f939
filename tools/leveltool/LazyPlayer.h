#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "LevelAction.h"
#include "LevelLayout.h"
#include "LevelPlayer.h"

// The gestures of a player who does not look for the level's way, made as a
// finger makes them through the level's touch entry (TouchGestures): strokes
// across the whole map, straight (both ways, both diagonals, top to bottom)
// and zig-zag, at many heights and columns, flicked and dragged slowly; the
// ropes cut one after another in the order they stand, left to right and
// right to left, with short and long pauses; every object that takes a tap
// tapped (the candy, whose tap pops its bubble or drops a weight, pumps,
// ghosts, valves, lanterns, spike buttons, the gravity switch, the gaps'
// mouse), alone, all of them, and again and again after the ropes are cut;
// each from many moments of the level's first seconds and the turns of the
// candy's swing. A puzzle that none of them wins asks for its way.
class LazyPlayer {
public:
  // The moments tried: every kMomentStep frames of the first kMomentFrames
  // (5 s), and the turns of the candy's swing among them.
  static constexpr int kMomentStep = 12;
  static constexpr int kMomentFrames = 312;
  // Strokes lie this far apart (base units), this far inside the map's
  // sides and from under the screen's buttons to this far above its bottom.
  static constexpr int kStrokeStep = 35;
  static constexpr int kSide = 8;
  static constexpr int kTop = 60;
  static constexpr int kBottom = 20;
  // A diagonal stroke rises or falls this much across the map; a zig-zag
  // stroke goes this far up and down, in this many legs.
  static constexpr int kSlant = 80;
  static constexpr int kZig = 40;
  static constexpr int kZigLegs = 6;
  // A flick takes this many frames, a slow drag this many (half a second).
  static constexpr int kFlickFrames = 4;
  static constexpr int kDragFrames = 30;
  // Ropes cut one after another this many frames apart; taps after the cuts
  // this many frames apart, this many times; taps of every object this many
  // frames apart.
  static constexpr int kShortPause = 8;
  static constexpr int kLongPause = 30;
  static constexpr int kTapPause = 30;
  static constexpr int kTapRounds = 5;
  static constexpr int kTapApart = 6;
  // A stroke that starts this near (base units) an object's point may work
  // it; a trail cuts ropes that swing into it for this many frames.
  static constexpr float kTouchReach = 50;
  static constexpr int kTrailFrames = 6;

  // One gesture of the family: what kind it is ("flick left to right",
  // "cuts right to left 30 apart", "tap pump0", "cuts then tap all") and
  // its actions.
  struct Gesture {
    std::string kind;
    std::vector<LevelAction> actions;
  };

  explicit LazyPlayer(LevelPlayer& player) : player_(player) {}

  // The family for the level, each gesture once: a stroke that starts on no
  // object and crosses no rope while the level is left alone (the play of
  // one idle run shows where the ropes are at every frame) is the idle play
  // and is left out.
  // Without `taps` only the gestures that cut and stroke; without
  // `strokes` only the ropes cut in order and (with `taps`) the taps.
  std::vector<Gesture> family(const std::string& levelText, bool taps = true, bool strokes = true);

  // How the family played: its gestures and those played, the most stars
  // one took, the first that won, the first that won with every star, the
  // kinds that won, and the one `enough` held of.
  struct Tally {
    int gestures = 0;
    int played = 0;
    int mostStars = 0;
    std::optional<Gesture> win;
    std::optional<Gesture> everyStar;
    std::set<std::string> kindsWon;
    std::optional<Gesture> enough;
  };
  // Plays the family (with its taps or without); a kind's plays end once
  // one of them wins with every star, and every play ends once `enough`
  // holds of one (a refusal found).
  Tally play(const std::string& levelText,
             const std::function<bool(const PlayResult&)>& enough = nullptr, bool taps = true);

private:
  LevelPlayer& player_;
};
