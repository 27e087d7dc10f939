#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "LevelAction.h"
#include "LevelMetrics.h"

// The records the level tool keeps of a box beside its level files, in
// content/levels/solutions: "B.txt", the actions that win each level,
// "B-metrics.txt", how demanding each level is, "B-recipe.txt", how the box
// was made, and (of a box made before every hint won every star)
// "B-hints.txt", the stars of the hints that win with fewer than all of them. All are plain text,
// one line per level starting with the level's number (1 to 25), with comment lines starting with
// "#" that say what the lines hold.
class SolutionFile {
public:
  struct Entry {
    int level = 0;
    std::vector<LevelAction> actions;
    std::string metrics;  // the metrics line without the level number
  };

  // The stars a level's hints win with, by device name, for the devices
  // whose hint wins with fewer than all of them ("tablet=2 retina-tablet=1").
  using HintStars = std::map<std::string, int>;

  static std::string solutionsName(int box);
  static std::string metricsName(int box);
  static std::string hintStarsName(int box);
  // "B-recipe.txt": the seeds and the count of levels the box was made from.
  static std::string recipeName(int box);

  struct Recipe {
    uint32_t seed = 1;
    int seeds = 0;
    int levels = 25;
    // Layouts tried for a seed that brings back an earlier box the box still
    // lacks, once it has its choice of levels; 0: such seeds are not sought.
    int insist = 0;
  };
  static constexpr int kMostInsist = 1000;
  // "insist=N" is written only when N is not 0: recipes without it read as before.
  static std::string recipeText(int box, const Recipe& recipe);
  static std::optional<Recipe> readRecipe(const std::string& text);

  // The solutions of a box's file text by level; lines that do not read are
  // listed in `errors` with their number and skipped.
  static std::map<int, std::vector<LevelAction>> readSolutions(const std::string& text,
                                                               std::vector<std::string>& errors);

  static std::string solutionsText(int box, const std::vector<Entry>& entries);
  // The "seed=N" word of each level's metrics line, by level.
  static std::map<int, std::string> readSeeds(const std::string& metricsText);
  static std::string metricsText(int box, const std::vector<Entry>& entries);

  // The hint-stars record by level; words that do not read are skipped.
  static std::map<int, HintStars> readHintStars(const std::string& text);
  static std::string hintStarsText(int box, const std::map<int, HintStars>& levels);
};
