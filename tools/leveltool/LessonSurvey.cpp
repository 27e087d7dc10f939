/*
 * Tallies which checks each level fails, and writes the tallies as table cells and closing totals.
 * Every failure is added to two sets of counts, one that startBox clears and one kept for the
 * whole run. startBox has to come before measure, which looks its level up in the solutions read
 * there, and boxCells before the next startBox clears the box's counts.
 */
#include "LessonSurvey.h"

#include <filesystem>

#include "BoxRules.h"
#include "FileText.h"
#include "InViewCheck.h"
#include "KeepRules.h"
#include "LessonCheck.h"
#include "SolutionFile.h"

void LessonSurvey::startBox(int box, const std::string& folder) {
  box_ = box;
  boxCounts_ = {};
  std::vector<std::string> errors;
  solutions_ = SolutionFile::readSolutions(
      readFile(std::filesystem::path(folder) / "solutions" / SolutionFile::solutionsName(box)),
      errors);
}

void LessonSurvey::measure(int level, const std::string& name, const std::string& levelText) {
  const auto found = solutions_.find(level);
  const std::vector<LevelAction> solution =
      found == solutions_.end() ? std::vector<LevelAction>{} : found->second;
  // The front action is taken as the earliest, so a solution must be in frame order; a level
  // without one is watched for kIdleFrames.
  const int firstAction = solution.empty() ? KeepRules::kIdleFrames : solution.front().frame;
  const std::string outOfView = InViewCheck(player_, drawn_).fault(levelText, firstAction);
  if (!outOfView.empty()) {
    ++boxCounts_.outOfView;
    ++total_.outOfView;
    log_ << name << " out of view: " << outOfView << "\n";
  }
  // The view check counts for levels of both sorts; lessons and the four counts below grow only
  // for teaching levels.
  if (!BoxRules::teaches(box_, level)) return;
  const LessonCheck::Report report =
      LessonCheck(player_).check(levelText, solution, BoxRules::forLevel(box_, level).mechanism);
  ++boxCounts_.lessons;
  ++total_.lessons;
  // Member pointers let one loop raise the same count in both sets; a level failing two checks
  // raises two counts and logs two lines.
  const std::pair<const std::string*, int Counts::*> checks[] = {
      {&report.onObject, &Counts::offObject},
      {&report.seen, &Counts::unseen},
      {&report.needsAction, &Counts::needless},
      {&report.followSafe, &Counts::unsafe}};
  for (const auto& [fault, count] : checks) {
    if (fault->empty()) continue;
    ++(boxCounts_.*count);
    ++(total_.*count);
    log_ << name << " lesson: " << *fault << "\n";
  }
}

std::string LessonSurvey::boxCells() const {
  const Counts& c = boxCounts_;
  // Turns failures into passes: 5 lessons with 2 failed give "3/5".
  const auto of = [&c](int failed) {
    return std::to_string(c.lessons - failed) + "/" + std::to_string(c.lessons);
  };
  return " " + of(c.offObject) + " | " + of(c.unseen) + " | " + of(c.needless) + " | " +
         of(c.unsafe) + " | " + std::to_string(c.outOfView) + " |";
}

std::string LessonSurvey::headers() {
  return " lesson signs on their object | seen after the opening | lesson needs its action "
         "| following the sign is safe | out of view before acting |";
}

std::string LessonSurvey::headerRule() { return "---|---|---|---|---|"; }

std::string LessonSurvey::totals() const {
  const Counts& c = total_;
  return "lessons whose signs miss their object: " + std::to_string(c.offObject) + " of " +
         std::to_string(c.lessons) +
         "\nlessons whose signs or words are not seen after the "
         "opening, or whose object acts before: " +
         std::to_string(c.unseen) +
         "\nlessons won without what they teach: " + std::to_string(c.needless) +
         "\nlessons lost at once by following the sign: " + std::to_string(c.unsafe) +
         "\nlevels with something out of view before the first action: " +
         std::to_string(c.outOfView) + "\n";
}
