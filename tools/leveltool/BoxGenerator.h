#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "LevelGenerator.h"
#include "SolutionFile.h"

// Fills a box: generates teaching levels and then others from consecutive
// seeds, orders them (teaching first, then by rising difficulty, the others
// picked evenly across the difficulties found) and writes the level files
// "B_L.xml" and the box's solution and metrics records.
class BoxGenerator {
public:
  // The share of random players below which a level of the hardest box is
  // kept (other boxes keep levels up to LevelGenerator::kPuzzleRandomShare).
  static constexpr float kHardestRandomShare = 0.1f;

  struct Options {
    int box = 2;
    int levels = 25;
    int teaching = 3;  // the first levels, which show the box's object alone
    uint32_t firstSeed = 1;
    int mostSeeds = 3000;  // seeds tried before the box is written as far as it got
    float choice = 1.5f;   // levels generated for every one shipped, to choose from
    // The hardest of the levels found, rather than levels spread evenly over
    // the difficulties found (a box of the hardest levels); fewer random
    // players win them than any other box's levels.
    bool hardest = false;
  };

  BoxGenerator(LevelPlayer& player, std::ostream& log) : player_(player), log_(log) {}

  // The box's levels in their order; fewer than asked when the seeds ran out.
  std::vector<GeneratedLevel> generate(const Options& options);

  // Writes the levels into the folder (levels) and its "solutions" folder
  // (records); false when a file cannot be written.
  static bool write(int box, const std::vector<GeneratedLevel>& levels, const std::string& folder);

  // The `count` hardest of the levels, easiest first, showing every kind of
  // object the levels hold and of action their solutions take: where the
  // hardest lack a kind, the hardest level that has it takes the place of the
  // easiest whose kinds the others show as well.
  static std::vector<GeneratedLevel> hardest(std::vector<GeneratedLevel> levels, int count);

private:
  std::vector<GeneratedLevel> collect(LevelGenerator& generator, const Options& options,
                                      bool teaching, int wanted, uint32_t& seed,
                                      int teachingKind = 0);
  // The teaching levels, shared out among the box's teaching kinds: the
  // easiest of a choice of levels of each kind.
  std::vector<GeneratedLevel> collectTeaching(LevelGenerator& generator, const Options& options,
                                              int wanted, uint32_t& seed);
  // `count` of the levels spread evenly over their difficulties, easiest first.
  static std::vector<GeneratedLevel> spread(std::vector<GeneratedLevel> levels, int count);

  LevelPlayer& player_;
  std::ostream& log_;
};
