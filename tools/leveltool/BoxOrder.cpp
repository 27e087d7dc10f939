/*
 * Works out the order of a box's levels from their recorded metrics and carries it out on disk.
 * `order` sorts a map of metrics, and `keepsPlace` runs it twice to tell whether changed metrics
 * would move a level; neither touches a file. `reorder` reads both records and stops if they
 * disagree, then plans all the moves, renames the files, rewrites the records and hides the
 * drawings last, so that each step finds the files under their new names.
 */
#include "BoxOrder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "BoxRules.h"
#include "DrawingPlacer.h"
#include "FileText.h"
#include "SolutionFile.h"
#include "classes/hints/LevelHint.h"

namespace {

namespace fs = std::filesystem;

std::string levelName(int box, int level) {
  return std::to_string(box) + "_" + std::to_string(level) + ".xml";
}

// "hint_p02_l20_": how the names of a level's hint files start on every
// device (the device's scale and the kind of file follow).
std::string hintPrefix(int box, int level) {
  const std::string name = LevelHint::fileName(box - 1, level - 1);
  // The cut falls just after the underscore that closes the level's number, so the prefix of level
  // 2 cannot match the files of level 20.
  return name.substr(0, name.find('_', name.find("_l") + 1) + 1);
}

// A record's lines by level, without the level's number.
std::map<int, std::string> recordLines(const std::string& text) {
  std::map<int, std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    int level = 0;
    std::string rest;
    if (!(words >> level) || level < 1) continue;
    std::getline(words >> std::ws, rest);
    lines[level] = rest;
  }
  return lines;
}

// Each file to its new name, through a passing name first, so that no file
// takes the name of one that has not moved yet.
bool renameAll(const std::vector<std::pair<fs::path, fs::path>>& moves) {
  std::error_code error;
  for (const auto& [from, to] : moves) {
    fs::rename(from, from.string() + ".moving", error);
    if (error) return false;
  }
  // A swap of 2_4.xml and 2_5.xml shows why this waits: both must have left their old names before
  // either takes its new one.
  for (const auto& [from, to] : moves) {
    fs::rename(from.string() + ".moving", to, error);
    if (error) return false;
  }
  return true;
}

}  // namespace

std::optional<LevelMetrics> BoxOrder::parseMetrics(const std::string& line) {
  return LevelMetrics::parse(line);
}

std::vector<int> BoxOrder::order(const std::map<int, LevelMetrics>& metrics, int teaching) {
  std::vector<int> levels;
  for (const auto& [level, unused] : metrics) levels.push_back(level);
  const auto easier = [&metrics](int a, int b) {
    return metrics.at(a).difficulty() < metrics.at(b).difficulty();
  };
  // The teaching levels teach one thing after the other: they keep their order.
  const auto firstOther =
      levels.begin() + std::clamp<std::ptrdiff_t>(teaching, 0, std::ssize(levels));
  // With three teaching levels and difficulties 6, 5, 5 for levels 4, 5 and 6, the order is 1, 2,
  // 3, 5, 6, 4: the stable sort leaves 5 before 6.
  std::stable_sort(firstOther, levels.end(), easier);
  return levels;
}

int BoxOrder::teachingLevels(int box) { return BoxRules::teachingLevels(box); }

std::map<int, LevelMetrics> BoxOrder::readMetrics(const std::string& text) {
  std::map<int, LevelMetrics> metrics;
  for (const auto& [level, line] : recordLines(text)) {
    if (const std::optional<LevelMetrics> read = parseMetrics(line)) metrics[level] = *read;
  }
  return metrics;
}

bool BoxOrder::keepsPlace(std::map<int, LevelMetrics> metrics, int teaching, int level,
                          const LevelMetrics& changed) {
  const auto place = [level](const std::vector<int>& levels) {
    return std::find(levels.begin(), levels.end(), level) - levels.begin();
  };
  // A level the map lacks gets the place past the last one, so it keeps its place only if it then
  // comes last.
  const auto before = place(order(metrics, teaching));
  metrics[level] = changed;
  return place(order(metrics, teaching)) == before;
}

bool BoxOrder::reorder(int box, const std::string& levels, const std::string& hints) {
  const fs::path folder(levels);
  const fs::path solutionsPath = folder / "solutions" / SolutionFile::solutionsName(box);
  const fs::path metricsPath = folder / "solutions" / SolutionFile::metricsName(box);
  std::vector<std::string> errors;
  std::map<int, std::vector<LevelAction>> solutions =
      SolutionFile::readSolutions(readFile(solutionsPath), errors);
  std::map<int, std::string> lines = recordLines(readFile(metricsPath));
  std::map<int, LevelMetrics> metrics;
  for (const auto& [level, line] : lines) {
    const std::optional<LevelMetrics> read = parseMetrics(line);
    if (read && solutions.count(level) != 0) metrics[level] = *read;
  }
  // `metrics` holds only levels that have both a solution and a readable line, so equal sizes mean
  // that all three maps name the same levels. With 25 lines and 24 solutions it holds 24 at most,
  // and the box is left as it is.
  if (!errors.empty() || metrics.size() != solutions.size() || metrics.size() != lines.size()) {
    log_ << "the records of box " << box << " do not read\n";
    return false;
  }
  const int teaching = teachingLevels(box);
  const std::vector<int> order = BoxOrder::order(metrics, teaching);
  std::vector<int> places;
  // The level numbers in use, rising: the sorted levels are dealt onto these, so a gap in the
  // numbering stays where it is.
  for (const auto& [level, unused] : metrics) places.push_back(level);
  std::vector<std::pair<fs::path, fs::path>> moves;
  std::vector<SolutionFile::Entry> entries;
  std::vector<int> moved;
  for (size_t i = 0; i < order.size(); ++i) {
    const int from = order[i];
    const int to = places[i];
    // Levels that stay are entered too, because both records are written anew from these entries.
    entries.push_back({to, solutions[from], lines[from]});
    if (from == to) continue;
    log_ << levelName(box, from) << " becomes " << levelName(box, to) << "\n";
    moved.push_back(to);
    moves.push_back({folder / levelName(box, from), folder / levelName(box, to)});
    const std::string prefix = hintPrefix(box, from);
    // Renames are only gathered here: a file renamed while the iterator walks its folder may or
    // may not turn up again under the new name.
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(hints)) {
      const std::string name = file.path().filename().string();
      if (!file.is_regular_file() || !name.starts_with(prefix)) continue;
      moves.push_back({file.path(), file.path().parent_path() /
                                        (hintPrefix(box, to) + name.substr(prefix.size()))});
    }
  }
  if (moves.empty()) return true;
  if (!renameAll(moves)) {
    log_ << "cannot rename the files of box " << box << "\n";
    return false;
  }
  // The drawings stay in their fixed levels: a level that held one elsewhere
  // gives it up, and the box's drawings are hidden again.
  bool written = writeFile(solutionsPath, SolutionFile::solutionsText(box, entries)) &&
                 writeFile(metricsPath, SolutionFile::metricsText(box, entries));
  // `moved` holds the new numbers, as the files have their new names by now.
  for (const int level : moved) {
    const fs::path file = folder / levelName(box, level);
    // The write stands before `written` so that one failure does not keep the remaining levels
    // from being cleared.
    written = writeFile(file, DrawingPlacer::withoutDrawings(readFile(file))) && written;
  }
  return DrawingPlacer(player_).hideInBox(box, levels, log_) && written;
}
