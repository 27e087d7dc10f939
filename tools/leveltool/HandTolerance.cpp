/*
 * Finds how far a solution can be moved in time or in place and still win, by playing the level
 * again for each shift. side steps outward a frame at a time through playMoved and stops at the
 * first failure; measure, fault and centred build on it, for one action or, with -1, for the whole
 * solution. Touch offsets are set on the shared player, so the methods that set one clear it again
 * before they return.
 */
#include "HandTolerance.h"

#include <algorithm>

namespace {

void byFrame(std::vector<LevelAction>& actions) {
  // Stable, so that actions of the same frame keep the order they had.
  std::stable_sort(actions.begin(), actions.end(),
                   [](const LevelAction& a, const LevelAction& b) { return a.frame < b.frame; });
}

constexpr Vector kDirections[] = {{HandTolerance::kOffset, 0},
                                  {-HandTolerance::kOffset, 0},
                                  {0, HandTolerance::kOffset},
                                  {0, -HandTolerance::kOffset}};

// The first frame of the actions moved (one, or all when `which` is -1).
int firstMoved(const std::vector<LevelAction>& solution, int which) {
  if (which >= 0) return solution[static_cast<size_t>(which)].frame;
  int first = 1 << 20;
  for (const LevelAction& action : solution) first = std::min(first, action.frame);
  return first;
}

std::string early(int direction) { return direction < 0 ? "early" : "late"; }

}  // namespace

PlayResult HandTolerance::playMoved(const std::string& levelText, std::vector<LevelAction> solution,
                                    int which, int by) {
  // The index counts in the order given, so the shift comes before the sort, which may carry an
  // action past its neighbours.
  for (size_t i = 0; i < solution.size(); ++i) {
    if (which < 0 || static_cast<int>(i) == which) solution[i].frame += by;
  }
  byFrame(solution);
  return player_.play(levelText, solution);
}

HandTolerance::Side HandTolerance::side(const std::string& levelText,
                                        const std::vector<LevelAction>& solution, int which,
                                        int direction, int reach, int stars,
                                        bool untilAStarIsLost) {
  Side side;
  const int first = firstMoved(solution, which);
  bool starsKept = true;
  for (int k = 1; k <= reach; ++k) {
    // Nothing comes before the level starts: a hand that early acts at its start.
    if (first + direction * k < 0) {
      // An action at frame 2 stops here at the third step early, with at most 2 wins counted.
      side.atStart = true;
      break;
    }
    const PlayResult played = playMoved(levelText, solution, which, direction * k);
    starsKept = starsKept && played.won && played.stars >= stars;
    // A window has no holes: wins at 1 and 2, a loss at 3 and a win at 4 make 2.
    if (untilAStarIsLost ? !starsKept : !played.won) break;
    side.wins = k;
    if (starsKept) side.everyStar = k;
  }
  return side;
}

HandTolerance::Measure HandTolerance::measure(const std::string& levelText,
                                              const std::vector<LevelAction>& solution, int stars,
                                              int reach) {
  Measure measure;
  // The level's start does not narrow a window: an action at frame 2 that still wins 1 and 2
  // frames early counts the whole reach early.
  const auto held = [reach](const Side& s, int count) { return s.atStart ? reach : count; };
  for (size_t i = 0; i < solution.size(); ++i) {
    const int which = static_cast<int>(i);
    const Side before = side(levelText, solution, which, -1, reach, stars, false);
    const Side after = side(levelText, solution, which, 1, reach, stars, false);
    const Window window{held(before, before.wins), after.wins};
    if (measure.action < 0 || window.span() < measure.narrowest.span()) {
      measure.narrowest = window;
      measure.action = which;
    }
  }
  const Side before = side(levelText, solution, -1, -1, reach, stars, true);
  const Side after = side(levelText, solution, -1, 1, reach, stars, true);
  measure.start = Window{held(before, before.everyStar), after.everyStar};
  for (const Vector offset : kDirections) {
    player_.setTouchOffset(offset);
    measure.offsetWins += player_.play(levelText, solution).won ? 1 : 0;
  }
  player_.setTouchOffset({});
  return measure;
}

std::string HandTolerance::fault(const std::string& levelText,
                                 const std::vector<LevelAction>& solution, int stars) {
  const PlayResult won = player_.play(levelText, solution);
  if (!won.won || won.stars < stars) return "its solution does not win with every star";
  for (size_t i = 0; i < solution.size(); ++i) {
    for (const int direction : {-1, 1}) {
      const Side s = side(levelText, solution, static_cast<int>(i), direction, kSlip, stars, false);
      if (s.wins >= kSlip || s.atStart) continue;
      // The count is of frames that passed, so the loss lies one further: 1 win reports a loss at
      // 2 frames.
      return solution[i].text() + " loses when it comes " + std::to_string(s.wins + 1) +
             " frames " + early(direction);
    }
  }
  for (const int direction : {-1, 1}) {
    const Side s = side(levelText, solution, -1, direction, kSlip, stars, true);
    if (s.everyStar >= kSlip || s.atStart) continue;
    return "started " + std::to_string(s.everyStar + 1) + " frames " + early(direction) +
           " the solution loses a star";
  }
  bool wins = false;
  for (const Vector offset : kDirections) {
    player_.setTouchOffset(offset);
    wins = player_.play(levelText, solution).won;
    // One direction that wins is enough; the offset is cleared after the loop either way.
    if (wins) break;
  }
  player_.setTouchOffset({});
  return wins ? "" : "with every touch 10 units off it loses in every direction";
}

std::vector<LevelAction> HandTolerance::centred(const std::string& levelText,
                                                std::vector<LevelAction> solution, int stars,
                                                int earliest) {
  const PlayResult won = player_.play(levelText, solution);
  if (!won.won || won.stars < stars) return solution;
  // The middle of the window, as far as every star is kept on the way there,
  // and no sooner than `earliest` (nor than the level's start).
  const auto shift = [earliest](const Side& before, const Side& after, int held, int frame) {
    // With 2 early and 6 late the middle is 2 frames later; if a star is lost from the second
    // frame late on, the clamp below holds the move to 1.
    const int middle = (after.wins - (before.atStart ? held : before.wins)) / 2;
    const int aimed = std::clamp(middle, -before.everyStar, after.everyStar);
    // Holds back a move to before `earliest`: frame 5 with `earliest` 3 comes at most 2 sooner. An
    // action already before it is not moved sooner, nor pushed later for that.
    return std::max(aimed, std::min(0, earliest - frame));
  };
  // Actions are aimed in turn, each with the ones before it already moved. The list itself is
  // sorted only at the end, so that an index keeps to the same action.
  for (size_t i = 0; i < solution.size(); ++i) {
    const int which = static_cast<int>(i);
    const Side before = side(levelText, solution, which, -1, kReach, stars, false);
    const Side after = side(levelText, solution, which, 1, kReach, stars, false);
    solution[i].frame += shift(before, after, kReach, solution[i].frame);
  }
  // The start: its window counts every star (Side::wins as everyStar).
  Side before = side(levelText, solution, -1, -1, kReach, stars, true);
  Side after = side(levelText, solution, -1, 1, kReach, stars, true);
  before.wins = before.everyStar;
  after.wins = after.everyStar;
  // The first action sets the limit for all, and one shift for the whole solution keeps the gaps
  // between its actions.
  const int by = shift(before, after, kReach, firstMoved(solution, -1));
  for (LevelAction& action : solution) action.frame += by;
  byFrame(solution);
  return solution;
}
