/*
 * Measures the levels box by box and writes to the log in two stages: lines for each level and box
 * as they are measured, then a table, the pairs of levels alike and the totals. The table's rows
 * wait in `rows` and the parsed layouts in `all` until the last box is done, so the table is not
 * broken up by level lines. KeepRules, LessonSurvey and HandSurvey work on the one shared player,
 * so its box and level are set before they measure a level. Counters local to the box loop start
 * at zero for each box and are added to Totals at its end.
 */
#include "SetSurvey.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "BoxGenerator.h"
#include "BoxOrder.h"
#include "BoxRules.h"
#include "FileText.h"
#include "HandSurvey.h"
#include "KeepRules.h"
#include "LessonSurvey.h"
#include "LevelLikeness.h"
#include "SolutionFile.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLevels = 25;
// A box's five hardest levels, and its first puzzle level.
constexpr int kHardestFrom = 21;
// Also sets where the random share is split: (4 + 25) / 2 is 14 in whole numbers, so levels 4 to
// 13 count as early and 14 to 25 as late. The table's heading spells these ranges out and must
// change with the constants.
constexpr int kFirstPuzzle = 4;

// The tutorial elements of the level: each sign once, the words in English.
std::string tutorialsOf(const LevelLayout& layout) {
  // A set drops repeated signs and sorts the rest, so the words come out in alphabetical order,
  // not in the order of the level file.
  std::set<std::string> shown;
  for (const LevelLayout::Piece& piece : layout.pieces) {
    // rfind from position 0 can match only at the start of the name, so this keeps names beginning
    // with "tutorial".
    if (piece.name.rfind("tutorial", 0) != 0 || piece.attribute("locale") != "en") continue;
    const std::string step = piece.attribute("special");
    // A sign whose step is missing, "0" or "2" is listed without one. A step of "3" gives the sign
    // " at step 3", so the same sign at two such steps is listed twice.
    const std::string when = step.empty() || step == "0" || step == "2" ? "" : " at step " + step;
    shown.insert(piece.name == "tutorialText" ? "\"" + piece.attribute("text") + "\"" + when
                                              : piece.name + when);
  }
  std::string text;
  for (const std::string& one : shown) text += (text.empty() ? "" : ", ") + one;
  return text;
}

// An empty list gives 0 instead of dividing by zero, so a box without metrics still prints its
// row.
float mean(const std::vector<float>& values) {
  float sum = 0;
  for (const float v : values) sum += v;
  return values.empty() ? 0 : sum / static_cast<float>(values.size());
}

struct Totals {
  int puzzles = 0;  // boxes 2 on, levels 4 on
  int puzzleDropWins = 0;
  int everyStarDrops = 0;
  int hardestDropWins = 0;
  int twoStarDrops = 0;
  int columns = 0;
  int night = 0;
  int bulbs = 0;
  // Holds box numbers, not levels: a box with five lit levels counts once here and five times in
  // `bulbs`.
  std::set<int> bulbBoxes;
};

}  // namespace

void SetSurvey::survey(int first, int last, const std::string& folder) {
  const fs::path levels(folder);
  KeepRules rules(player_);
  LessonSurvey lessons(player_, log_);
  HandSurvey hand(player_, log_);
  Totals totals;
  std::vector<std::pair<std::string, LevelLayout>> all;
  std::vector<std::string> rows;
  for (int box = first; box <= last; ++box) {
    player_.setBox(box);
    lessons.startBox(box, folder);
    // Keyed by level number. A level without a record is still played and counted below, but adds
    // nothing to the difficulties or the random shares.
    const std::map<int, LevelMetrics> metrics =
        BoxOrder::readMetrics(readFile(levels / "solutions" / SolutionFile::metricsName(box)));
    std::vector<float> difficulties;
    std::vector<float> early;
    std::vector<float> late;
    int dropWins = 0, everyStar = 0, hardest = 0, twoStars = 0, columns = 0, night = 0, bulbs = 0;
    std::set<int> brought;
    std::string teaching;
    hand.startBox(box, folder);
    for (int level = 1; level <= kLevels; ++level) {
      const std::string name = std::to_string(box) + "_" + std::to_string(level);
      const std::string text = readFile(levels / (name + ".xml"));
      const std::optional<LevelLayout> layout = LevelLayout::parse(text);
      // An unreadable level is logged and left out of every count, the table and the search for
      // pairs, and the survey goes on with the next one.
      if (!layout) {
        log_ << name << " missing or unreadable\n";
        continue;
      }
      all.emplace_back(name, *layout);
      const auto m = metrics.find(level);
      if (m != metrics.end()) {
        difficulties.push_back(m->second.difficulty());
        if (level >= kFirstPuzzle) {
          (level < (kFirstPuzzle + kLevels) / 2 ? early : late).push_back(m->second.randomShare);
        }
      }
      // Must come before the drops, lessons and hand are measured, since they all use this player.
      player_.setLevel(level);
      const KeepRules::Drops drops = rules.drops(text);
      const bool column = KeepRules::starsInOneColumn(*layout);
      const bool lit = layout->count("lightBulb") > 0;
      const bool puzzle = !BoxRules::teaches(box, level);
      // The box's own column leaves out the levels BoxRules says teach, while the puzzle total
      // further down goes by fixed numbers (box 2 on, level 4 on). The two sums can therefore
      // differ.
      dropWins += drops.wins > 0 && puzzle ? 1 : 0;
      everyStar += drops.everyStar > 0 ? 1 : 0;
      hardest += drops.wins > 0 && level >= kHardestFrom ? 1 : 0;
      twoStars += drops.mostStars > 1 ? 1 : 0;
      columns += column ? 1 : 0;
      night += layout->nightLevel ? 1 : 0;
      bulbs += lit ? 1 : 0;
      if (box >= 2 && level >= kFirstPuzzle) {
        ++totals.puzzles;
        totals.puzzleDropWins += drops.wins > 0 ? 1 : 0;
      }
      if (lit) totals.bulbBoxes.insert(box);
      // Only boxes before this one count as brought back. The set lists each once and in rising
      // order, however many levels use it.
      for (const int earlier : LayoutProposer::boxesOf(*layout)) {
        if (earlier < box) brought.insert(earlier);
      }
      lessons.measure(level, name, text);
      const std::string signs = tutorialsOf(*layout);
      if (!signs.empty()) teaching += "  " + name + ": " + signs + "\n";
      log_ << name << " drop: wins at " << drops.wins << " of " << drops.moments
           << " moments, with every star at " << drops.everyStar << ", at most " << drops.mostStars
           << " stars" << (column ? "; stars in one column" : "")
           << (layout->nightLevel ? "; night" : "") << (lit ? "; light bulb" : "") << "\n";
      hand.level(box, level, name, *layout, text);
    }
    totals.everyStarDrops += everyStar;
    totals.hardestDropWins += hardest;
    totals.twoStarDrops += twoStars;
    totals.columns += columns;
    totals.night += night;
    totals.bulbs += bulbs;
    // The median is the element at size / 2 of the sorted copy: with 25 values the 13th, with 24
    // also the 13th, the upper of the two middle ones, with no averaging.
    std::vector<float> sorted = difficulties;
    std::sort(sorted.begin(), sorted.end());
    std::string back;
    for (const int b : brought) back += (back.empty() ? "" : ",") + std::to_string(b);
    // snprintf cuts a row that would not fit instead of writing past the buffer. The cells here
    // must keep the order and number of the heading's columns.
    char row[320];
    std::snprintf(row, sizeof row,
                  "| %d | %.1f | %.1f-%.1f | %.2f / %.2f | %d / %d | %d | %d | %d | %d | %d | %s |",
                  box, sorted.empty() ? 0.0f : sorted[sorted.size() / 2],
                  sorted.empty() ? 0.0f : sorted.front(), sorted.empty() ? 0.0f : sorted.back(),
                  mean(early), mean(late), dropWins, everyStar, hardest, twoStars, columns, night,
                  bulbs, back.empty() ? "-" : back.c_str());
    // The lesson cells are taken before the next box calls startBox on the same LessonSurvey, and
    // they end the row just as its headers end the heading.
    rows.push_back(row + lessons.boxCells());
    if (!teaching.empty()) log_ << "box " << box << " teaches:\n" << teaching;
  }
  log_ << "\n| box | median difficulty | difficulties | random share, levels 4-13 / 14-25 "
          "| drop wins (puzzles) / with every star | drop wins in 21-25 | drop takes 2+ stars "
          "| stars in one column | night | light bulbs | earlier boxes back |"
       << LessonSurvey::headers() << "\n|---|---|---|---|---|---|---|---|---|---|---|"
       << LessonSurvey::headerRule() << "\n";
  for (const std::string& row : rows) log_ << row << "\n";
  int alike = 0;
  // Starting `b` after `a` compares each pair once and no level with itself, across boxes too: 2
  // boxes of 25 levels make 50 * 49 / 2 = 1225 comparisons, so the work grows with the square of
  // the set.
  for (size_t a = 0; a < all.size(); ++a) {
    for (size_t b = a + 1; b < all.size(); ++b) {
      const float apart = LevelLikeness::distance(all[a].second, all[b].second);
      // A distance of exactly kAlike is not alike.
      if (apart >= LevelLikeness::kAlike) continue;
      ++alike;
      log_ << "alike: " << all[a].first << " and " << all[b].first << ", " << apart
           << " units apart\n";
    }
  }
  log_ << "puzzle levels (boxes 2 on, levels 4 on) the drop wins: " << totals.puzzleDropWins
       << " of " << totals.puzzles
       << "\nlevels the drop wins with every star: " << totals.everyStarDrops
       << "\nbox's five hardest the drop wins: " << totals.hardestDropWins
       << "\nlevels where the drop takes 2 stars or more: " << totals.twoStarDrops
       << "\nlevels with their stars in one column: " << totals.columns
       << "\nnight levels: " << totals.night << "\nlevels with light bulbs: " << totals.bulbs
       << " in " << totals.bulbBoxes.size() << " boxes\npairs alike: " << alike << "\n"
       << lessons.totals();
  hand.print();
}
