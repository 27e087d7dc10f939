#pragma once

#include <string>
#include <vector>

#include "LevelAction.h"
#include "LevelPlayer.h"

// How far a hand may miss a solution and still win: a finger comes a few
// frames early or late and lands a little off. Each action alone up to
// kSlip frames early or late keeps winning (every frame: the physics is
// chaotic, an odd frame may lose where its neighbours win); the whole
// solution started up to kSlip frames early or late keeps every star; with
// every touch kOffset units off (a quarter of a fingertip; taps, drags and
// cutting strokes alike) in one of the four directions at least, it keeps
// winning. A solution is made as forgiving as its level allows by aiming
// each action at the middle of the frames it wins at, then the whole
// solution at the middle of the starts that keep every star.
class HandTolerance {
public:
  static constexpr int kSlip = 3;
  static constexpr float kOffset = 10;
  // An action's and the start's frames are looked at this far either way
  // when the solution is aimed at their middle.
  static constexpr int kReach = 8;

  explicit HandTolerance(LevelPlayer& player) : player_(player) {}

  // The frames something may come early and late, each up to a reach.
  struct Window {
    int early = 0;
    int late = 0;
    int span() const { return early + late + 1; }
    bool holds(int slip) const { return early >= slip && late >= slip; }
  };
  // How the solution stands to a hand, each window up to `reach` frames
  // either way: the narrowest window of an action moved alone that keeps
  // winning, and which action it is; how far the whole solution may start
  // early and late keeping every star; in how many of the four directions it
  // keeps winning with every touch kOffset units off.
  struct Measure {
    Window narrowest;
    int action = -1;
    Window start;
    int offsetWins = 0;
  };
  Measure measure(const std::string& levelText, const std::vector<LevelAction>& solution, int stars,
                  int reach = kSlip);

  // Why a hand would lose the level the solution wins (an action that loses
  // within kSlip frames, a start within kSlip frames that loses a star,
  // every direction of the offset losing), or empty.
  std::string fault(const std::string& levelText, const std::vector<LevelAction>& solution,
                    int stars);

  // The solution aimed as a hand aims: each action in turn moved to the
  // middle of the frames (up to kReach either way) where, moved alone, it
  // keeps winning, as far as it keeps every star there; then the whole
  // solution moved to the middle of the starts that keep every star. No
  // action comes before `earliest`. The solution as it was when it does not
  // win with every star.
  std::vector<LevelAction> centred(const std::string& levelText, std::vector<LevelAction> solution,
                                   int stars, int earliest = 0);

private:
  // The frames by which the actions of `moved` (all when `which` is -1) can
  // move in `direction`, up to `reach`, the play still winning (`wins`) and
  // still taking every star (`everyStar`, counted while every frame before
  // took them too); `atStart` when the level's start cut the look short.
  struct Side {
    int wins = 0;
    int everyStar = 0;
    bool atStart = false;
  };
  Side side(const std::string& levelText, const std::vector<LevelAction>& solution, int which,
            int direction, int reach, int stars, bool untilAStarIsLost);
  PlayResult playMoved(const std::string& levelText, std::vector<LevelAction> solution, int which,
                       int by);

  LevelPlayer& player_;
};
