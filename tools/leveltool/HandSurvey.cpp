/*
 * Plays each level with its stored solution and with a lazy player's gestures, logs one line for
 * it and adds the results to the row of its box. startBox loads a box's solutions in place of
 * those of the box before, so it must come before that box's levels. print then reads the rows,
 * the lists of level names and the kinds of object gathered on the way, and so comes last.
 */
#include "HandSurvey.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "BoxObjects.h"
#include "BoxRules.h"
#include "FileText.h"
#include "HandTolerance.h"
#include "LayoutProposer.h"
#include "LazyPlayer.h"
#include "SolutionFile.h"

namespace {

std::string names(const std::vector<std::string>& all) {
  std::string text;
  for (const std::string& one : all) text += (text.empty() ? "" : " ") + one;
  return text.empty() ? "none" : text;
}

}  // namespace

void HandSurvey::startBox(int box, const std::string& folder) {
  std::vector<std::string> errors;
  solutions_ = SolutionFile::readSolutions(
      readFile(std::filesystem::path(folder) / "solutions" / SolutionFile::solutionsName(box)),
      errors);
  for (const std::string& error : errors) log_ << "box " << box << " solutions: " << error << "\n";
  // Makes the row at once, so that a box is printed even when none of its levels is measured.
  boxes_[box];
}

void HandSurvey::level(int box, int level, const std::string& name, const LevelLayout& layout,
                       const std::string& text) {
  Box& row = boxes_[box];
  row.nights += layout.nightLevel ? 1 : 0;
  kinds_[box].push_back(BoxObjects::kindsOf(layout));
  const int stars = layout.count("star");
  const bool puzzle = box >= 2 && level >= kFirstPuzzle;
  const bool hardest = puzzle && level >= kHardestFrom;
  puzzles_ += puzzle ? 1 : 0;
  hardest_ += hardest ? 1 : 0;
  log_ << name << " hand:";
  const auto solution = solutions_.find(level);
  // A level without a stored solution gets an empty result, which has to count as not won: the
  // other branch reads the solution found.
  const PlayResult won =
      solution == solutions_.end() ? PlayResult{} : player_.play(text, solution->second);
  if (!won.won || won.stars < stars) {
    ++row.losing;
    log_ << " its solution does not win with every star here";
  } else {
    const HandTolerance::Measure m =
        HandTolerance(player_).measure(text, solution->second, stars, kReach);
    // The span counts the action's own frame too: 2 early and 4 late make 7, and with kReach at 6
    // the most is 13.
    row.windows.push_back(m.narrowest.span());
    // Both sides must reach the slip, so a wide window can still miss: 2 early and 6 late span 9
    // frames, yet do not hold a slip of 3.
    const bool action = !m.narrowest.holds(HandTolerance::kSlip);
    const bool start = !m.start.holds(HandTolerance::kSlip);
    const bool offset = m.offsetWins == 0;
    row.actionMisses += action ? 1 : 0;
    row.startMisses += start ? 1 : 0;
    row.offsetMisses += offset ? 1 : 0;
    if (action) actionMisses_.push_back(name);
    if (start) startMisses_.push_back(name);
    if (offset) offsetMisses_.push_back(name);
    log_ << " narrowest window " << m.narrowest.span() << " frames ("
         << solution->second[static_cast<size_t>(m.action)].text() << ": " << m.narrowest.early
         << " early, " << m.narrowest.late << " late), every star started " << m.start.early
         << " early to " << m.start.late << " late, " << m.offsetWins << " of 4 offsets win";
  }
  const LazyPlayer::Tally lazy = LazyPlayer(player_).play(text);
  log_ << "; lazy: " << lazy.played << " of " << lazy.gestures << " gestures played, at most "
       << lazy.mostStars << " stars";
  if (lazy.win) {
    log_ << ", won by " << lazy.win->kind << " (" << LevelAction::listText(lazy.win->actions)
         << ")";
  }
  if (lazy.everyStar) {
    log_ << ", with every star by " << lazy.everyStar->kind << " ("
         << LevelAction::listText(lazy.everyStar->actions) << ")";
  }
  log_ << "\n";
  log_.flush();
  // The lazy player's result is logged for every level but counted for puzzles alone: levels 1 to
  // 3 and boxes before 2 stay out.
  if (!puzzle || !lazy.win) return;
  ++row.lazyWins;
  row.lazyEveryStar += lazy.everyStar ? 1 : 0;
  row.lazyHardest += hardest ? 1 : 0;
  lazyWins_.push_back(name + (lazy.everyStar ? "*" : ""));
}

void HandSurvey::print() const {
  // How many levels of boxes after its own bring back each object.
  std::map<std::string, int> back;
  // Starts each object at zero, so that one no later box brings back is still listed.
  for (const std::string& kind : BoxObjects::introducedKinds()) back[kind] = 0;
  for (const auto& [box, levels] : kinds_) {
    for (const std::set<std::string>& kinds : levels) {
      for (const std::string& kind : kinds) {
        const int from = BoxObjects::boxOf(kind);
        // A level counts an object once, however many of it there are. An object of box 5 gains
        // nothing from box 5 itself and 2 from two levels of box 7.
        if (from > 0 && from < box) ++back[kind];
      }
    }
  }
  log_ << "\n| box | lazy wins (puzzles) / with every star / in 21-25 "
          "| narrowest action window, least / median (frames) | an action loses within 3 frames "
          "| started 3 frames off loses a star | every touch 10 off loses | solution loses here "
          "| night | its objects back in later levels |\n"
          "|---|---|---|---|---|---|---|---|---|\n";
  int nightBoxes = 0;
  for (const auto& [box, row] : boxes_) {
    // The least and the median come from the levels whose solution won here, or are 0 when there
    // are none. With an even count the upper middle is taken: 3, 5, 7, 9 gives 7.
    std::vector<int> sorted = row.windows;
    std::sort(sorted.begin(), sorted.end());
    std::string objects;
    for (const auto& [kind, count] : back) {
      if (BoxObjects::boxOf(kind) != box) continue;
      objects += (objects.empty() ? "" : ", ") + kind + " " + std::to_string(count);
    }
    char line[400];
    // Cuts a row at 399 characters, however long the list of objects is.
    std::snprintf(
        line, sizeof line, "| %d | %d / %d / %d | %d / %d | %d | %d | %d | %d | %d | %s |", box,
        row.lazyWins, row.lazyEveryStar, row.lazyHardest, sorted.empty() ? 0 : sorted.front(),
        sorted.empty() ? 0 : sorted[sorted.size() / 2], row.actionMisses, row.startMisses,
        row.offsetMisses, row.losing, row.nights, objects.empty() ? "-" : objects.c_str());
    log_ << line << "\n";
    nightBoxes += row.nights > 0 ? 1 : 0;
  }
  // These two are summed from the rows; the lazy wins as a whole are the length of lazyWins_.
  int lazyEveryStar = 0, lazyHardest = 0;
  for (const auto& [box, row] : boxes_) {
    lazyEveryStar += row.lazyEveryStar;
    lazyHardest += row.lazyHardest;
  }
  log_ << "puzzle levels (boxes 2 on, levels 4 on) the lazy player wins: " << lazyWins_.size()
       << " of " << puzzles_ << ", with every star " << lazyEveryStar << " (*), of the " << hardest_
       << " hardest " << lazyHardest << ": " << names(lazyWins_)
       << "\nlevels an action of whose solution loses within 3 frames: " << actionMisses_.size()
       << ": " << names(actionMisses_)
       << "\nlevels whose solution started up to 3 frames off loses a star: " << startMisses_.size()
       << ": " << names(startMisses_)
       << "\nlevels every touch 10 units off loses in every direction: " << offsetMisses_.size()
       << ": " << names(offsetMisses_) << "\nboxes with night levels: " << nightBoxes
       << "\nobjects back in later levels (each asks " << BoxObjects::kComesBack << "):";
  for (const auto& [kind, count] : back) {
    log_ << " " << kind << " " << count << (count < BoxObjects::kComesBack ? " (short)" : "");
  }
  log_ << "\n";
}
