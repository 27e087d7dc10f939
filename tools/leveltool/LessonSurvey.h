#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "DrawnLayout.h"
#include "LevelAction.h"
#include "LevelPlayer.h"

// The survey's measures of how a player meets a level before acting and
// how its lessons teach: for each level whether everything stays in view
// while nobody acts (InViewCheck, up to its solution's first action), for
// each teaching level the lesson's checks (LessonCheck); per box the count
// of levels that fail each, as cells of the survey's table, and the set's
// totals.
class LessonSurvey {
public:
  LessonSurvey(LevelPlayer& player, std::ostream& log)
      : player_(player), drawn_(player), log_(log) {}

  // Starts a box of the folder's levels: reads its solutions.
  void startBox(int box, const std::string& folder);
  // Measures a level of the box (from 1), logging each fault on a line.
  void measure(int level, const std::string& name, const std::string& levelText);
  // The box's cells of the table ("| a | b |", without the first bar), and
  // their headers.
  std::string boxCells() const;
  static std::string headers();
  static std::string headerRule();
  std::string totals() const;

private:
  struct Counts {
    int lessons = 0;
    int offObject = 0;
    int unseen = 0;
    int needless = 0;
    int unsafe = 0;
    int outOfView = 0;
  };

  LevelPlayer& player_;
  DrawnLayout drawn_;  // the hooks' pictures
  std::ostream& log_;
  int box_ = 0;
  std::map<int, std::vector<LevelAction>> solutions_;
  Counts boxCounts_;
  Counts total_;
};
