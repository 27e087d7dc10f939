// The generator: a level it keeps passes the keep rules again, is won by its
// solution with its three stars, and comes out the same for the same seed.

#include "LevelGenerator.h"

#include "LevelToolFixture.h"

namespace {

using LevelGeneratorTest = LevelToolTest;

TEST_F(LevelGeneratorTest, AKeptLevelPassesTheRulesAndIsTheSameForItsSeed) {
  for (int box : {2, 3, 4, 5, 7, 12, 13, 14}) {
    SCOPED_TRACE("box " + std::to_string(box));
    KeepRules::Options options;
    options.mechanism = LayoutProposer::mechanismOf(box);
    LevelGenerator generator(*player, options);
    std::optional<GeneratedLevel> level;
    uint32_t seed = 1;
    for (; !level && seed < 400; ++seed) level = generator.generate(box, true, seed);
    ASSERT_TRUE(level.has_value()) << generator.lastRefusal();
    EXPECT_TRUE(KeepRules(*player).judge(level->text, level->solution, options).kept);
    const PlayResult won = player->play(level->text, level->solution);
    EXPECT_TRUE(won.won);
    EXPECT_EQ(won.stars, 3);
    const std::optional<GeneratedLevel> again = generator.generate(box, true, seed - 1);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->text, level->text);
    EXPECT_EQ(again->solution, level->solution);
  }
}

}  // namespace
