#pragma once

#include <array>

// What the level screen does after a restart to point the player at the hints.
enum HintPopupType : int {
  HINT_POPUP_NONE = 0,
  HINT_POPUP_PROMOTION = 2,  // the popup that suggests a hint
  HINT_POPUP_SHINE = 3,      // only the HUD's hint button shines
};

// Counts the restarts of each level in this run of the game and answers what
// each restart calls for: every third restart of a level lights the hint
// button, and once per run (from the second run on, see below) the third
// or later restart of a level with fewer than three stars brings the hint
// popup instead. The first such restart ever only marks, in the saved flag
// "PREFS_FREE_HINTS_GIFT", that the offer has been considered.
//
// The counts live as long as the object; the game keeps one for the whole
// process (shared()).
class HintOffer {
public:
  static constexpr int BOXES = 17;
  static constexpr int LEVELS = 25;
  static constexpr int SHINE_EVERY = 3;
  static constexpr int FULL_STARS = 3;

  // The process-wide offer of the game.
  static HintOffer& shared();

  // Counts a restart of the level (box and level from 0). A level outside
  // the boxes is reported and calls for nothing.
  HintPopupType notifyRestartedPackLevel(int box, int level);

  int restarts(int box, int level) const;

  // Forgets the run's counts and its offer, as a new run of the game starts
  // without them (a process that plays several runs, as the tests do).
  void reset() { *this = HintOffer(); }

private:
  std::array<std::array<int, LEVELS>, BOXES> restarts_{};
  bool consideredThisRun_ = false;
};
