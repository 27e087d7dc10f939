#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "LevelAction.h"
#include "LevelMetrics.h"

// The records the level tool keeps of a box beside its level files, in
// content/levels/solutions: "B.txt", the actions that win each level,
// "B-metrics.txt", how demanding each level is, and "B-recipe.txt", how the
// box was made. All are plain text, one line per level starting with the
// level's number (1 to 25), with comment lines starting with "#" that say
// what the lines hold.
class SolutionFile {
public:
  struct Entry {
    int level = 0;
    std::vector<LevelAction> actions;
    std::string metrics;  // the metrics line without the level number
  };

  static std::string solutionsName(int box);
  static std::string metricsName(int box);
  // "B-recipe.txt": the seeds and the count of levels the box was made from.
  static std::string recipeName(int box);

  static constexpr float kChoice = 2;
  struct Recipe {
    uint32_t seed = 1;
    int seeds = 0;
    int levels = 25;
    // Layouts tried for a seed that brings back an earlier box the box still
    // lacks, once it has its choice of levels; 0: such seeds are not sought.
    int insist = 0;
    // The box's median difficulty, its teaching levels included (0: its
    // puzzles chosen around the box's own, BoxRules::targetDifficulty), and
    // the levels found for every one chosen: a box whose objects make few
    // levels as hard as its own target sets a lower one, above the box
    // before it, and chooses from more.
    float target = 0;
    float choice = kChoice;
    // The keep rules the box was made by (BoxRules::kRules when the tool
    // made it by its rules of now: each of its levels comes again from its
    // seed); 0 for a box made before the rules were counted.
    int rules = 0;
  };
  static constexpr int kMostInsist = 1000;
  static constexpr float kMostTarget = 30;
  static constexpr float kMostChoice = 20;
  // "insist=N", "target=T", "choice=C" and "rules=R" are written only when
  // they are not their defaults: recipes without them read as before.
  static std::string recipeText(int box, const Recipe& recipe);
  static std::optional<Recipe> readRecipe(const std::string& text);

  // The solutions of a box's file text by level; lines that do not read are
  // listed in `errors` with their number and skipped.
  static std::map<int, std::vector<LevelAction>> readSolutions(const std::string& text,
                                                               std::vector<std::string>& errors);

  static std::string solutionsText(int box, const std::vector<Entry>& entries);
  // The "seed=N" word of each level's metrics line, by level.
  // The levels of a metrics record made from a seed insisted on ("insisted").
  static std::set<int> readInsisted(const std::string& metricsText);
  static std::map<int, std::string> readSeeds(const std::string& metricsText);
  static std::string metricsText(int box, const std::vector<Entry>& entries);
};
