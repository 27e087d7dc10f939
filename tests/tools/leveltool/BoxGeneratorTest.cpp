// The hardest box's choice: the hardest levels found, with every kind of
// object the levels found hold as long as a level can make room for it; and
// the keep rules a box's levels are checked and mended by.

#include <gtest/gtest.h>

#include "BoxGenerator.h"

namespace {

// A level holding these objects, as hard as a solution of `length` actions.
GeneratedLevel levelWith(const std::string& objects, int length, uint32_t seed) {
  GeneratedLevel level;
  level.text =
      "<level><settings><map width='320' height='480'/></settings><objects>"
      "<candy x='160' y='100'/><grab x='160' y='60' length='40' radius='-1'/>" +
      objects + "<target x='160' y='420'/></objects></level>";
  level.metrics.length = length;
  level.metrics.window = 0.2f;
  level.seed = seed;
  return level;
}

std::vector<uint32_t> seedsOf(const std::vector<GeneratedLevel>& levels) {
  std::vector<uint32_t> seeds;
  for (const GeneratedLevel& level : levels) seeds.push_back(level.seed);
  return seeds;
}

TEST(BoxGeneratorHardest, TheHardestComeEasiestFirstAndMakeRoomForAMissingKind) {
  const std::vector<GeneratedLevel> found = {
      levelWith("<pump x='40' y='300' angle='0'/>", 1, 1),
      levelWith("<gap x='200' y='300' index='1'/>", 2, 2),
      levelWith("<bubble x='100' y='300'/><star x='100' y='200'/>", 5, 3),
      levelWith("<bubble x='100' y='300'/>", 6, 4),
      levelWith("<bubble2 x='100' y='300'/><bouncer1 x='200' y='300'/>", 7, 5),
  };
  // Plain difficulty when the hardest show every kind the others hold.
  EXPECT_EQ(seedsOf(BoxGenerator::hardest({found[2], found[3], found[4]}, 2)),
            (std::vector<uint32_t>{4, 5}));
  // The gap's and the pump's levels take the places of the two levels whose
  // bubbles the hardest shows as well.
  EXPECT_EQ(seedsOf(BoxGenerator::hardest(found, 3)), (std::vector<uint32_t>{1, 2, 5}));
  // With room for two, the pump's level finds no level to replace whose
  // objects another shows too.
  EXPECT_EQ(seedsOf(BoxGenerator::hardest(found, 2)), (std::vector<uint32_t>{2, 5}));
  EXPECT_EQ(BoxGenerator::hardest(found, 9).size(), found.size());
  // A level whose solution taps the gaps' mouse shows more than one where
  // the mouse only stands by.
  std::vector<GeneratedLevel> gaps = {found[1], found[1], found[1]};
  gaps[0].solution = {{LevelAction::Kind::Mouse, 0, 100}};
  gaps[0].seed = 6;
  gaps[2].metrics.length = 3;
  gaps[2].seed = 7;
  EXPECT_EQ(seedsOf(BoxGenerator::hardest(gaps, 2)), (std::vector<uint32_t>{6, 7}));
}

TEST(BoxGeneratorRules, LevelsPastTheTeachingOnesAreJudgedAsTheyWereGenerated) {
  const struct {
    int box;
    int level;
    bool hardest;
    float mostRandomShare;
  } cases[] = {
      {14, 3, false, KeepRules::Options{}.mostRandomShare},
      {14, 4, false, LevelGenerator::kPuzzleRandomShare},
      {14, 25, false, LevelGenerator::kPuzzleRandomShare},
      {17, 1, true, BoxGenerator::kHardestRandomShare},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.box) + "_" + std::to_string(c.level));
    const KeepRules::Options rules = BoxGenerator::rulesFor(c.box, c.level, c.hardest);
    EXPECT_EQ(rules.mostRandomShare, c.mostRandomShare);
    EXPECT_EQ(rules.mechanism, LayoutProposer::mechanismOf(c.box));
  }
}

}  // namespace
