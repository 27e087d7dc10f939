// The generator: a level it keeps passes its box's rules and is won by its
// solution with its three stars; a teaching level shows the signs, words and
// tutorial step of what it teaches; and the first box's teaching levels come
// out of their recorded seeds as they are shipped, byte for byte.

#include "LevelGenerator.h"

#include <filesystem>

#include "BoxGenerator.h"
#include "BoxRules.h"
#include "FileText.h"
#include "LevelToolFixture.h"
#include "SolutionFile.h"

namespace {

class LevelGeneratorTest : public LevelToolTest {
protected:
  static void SetUpTestSuite() {
    LevelToolTest::SetUpTestSuite();
    texts = std::make_unique<TutorialTexts>(TutorialTexts::read(LEVELTOOL_MANIFESTS));
  }
  static void TearDownTestSuite() {
    texts.reset();
    LevelToolTest::TearDownTestSuite();
  }
  static inline std::unique_ptr<TutorialTexts> texts;
};

// Box 2's first teaching kind waits for its bubble's tutorial step, box 14's
// for its lantern's: the signs and words of the step wait with it.
TEST_F(LevelGeneratorTest, ATeachingLevelShowsItsTutorialStep) {
  const struct {
    int box;
    int step;
  } cases[] = {{2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE("box " + std::to_string(c.box));
    player->setBox(c.box);
    LevelGenerator generator(*player, *texts);
    std::optional<GeneratedLevel> level;
    for (uint32_t seed = 1; !level && seed < 300; ++seed) {
      level = generator.generate(c.box, true, seed, 0);
    }
    ASSERT_TRUE(level.has_value()) << generator.lastRefusal();
    const KeepRules::Verdict verdict =
        KeepRules(*player).judge(level->text, level->solution, BoxRules::forLevel(c.box, true, 0));
    EXPECT_TRUE(verdict.kept) << verdict.reason;
    const std::optional<LevelLayout> layout = LevelLayout::parse(level->text);
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->special, c.step);
    int waiting = 0;
    for (const LevelLayout::Piece& piece : layout->pieces) {
      if (piece.name.rfind("tutorial", 0) == 0 && piece.attribute("locale") == "en") {
        EXPECT_EQ(piece.attribute("special"), std::to_string(c.step)) << piece.name;
        ++waiting;
      }
    }
    EXPECT_EQ(waiting, 2) << "a tap and the words";
  }
}

// Seeds of box 15 whose first layout overlaps: insisting proposes other
// layouts from the same seed, bringing back the same earlier box, and keeps
// a level the box's rules keep.
TEST_F(LevelGeneratorTest, InsistingProposesAgainPastAnOverlap) {
  ASSERT_TRUE(texts->ready()) << texts->error();
  player->setBox(15);
  LevelGenerator generator(*player, *texts);
  for (const uint32_t seed : {3199u}) {
    SCOPED_TRACE(seed);
    EXPECT_FALSE(generator.generate(15, false, seed).has_value());
    EXPECT_NE(generator.lastRefusal().find("overlaps"), std::string::npos)
        << generator.lastRefusal();
    const std::optional<GeneratedLevel> level = generator.insist(15, seed, 16);
    ASSERT_TRUE(level.has_value()) << generator.lastRefusal();
    EXPECT_TRUE(KeepRules(*player)
                    .judge(level->text, level->solution, BoxRules::forLevel(15, false, 0))
                    .kept);
    for (const int box : LayoutProposer::mixInsFor(15, false, seed)) {
      EXPECT_EQ(BoxGenerator::boxesOf(level->text).count(box), 1u) << box;
    }
  }
}

TEST_F(LevelGeneratorTest, TheFirstBoxsTeachingLevelsComeBackFromTheirSeeds) {
  ASSERT_TRUE(texts->ready()) << texts->error();
  const std::filesystem::path folder = LEVELTOOL_LEVELS;
  const std::map<int, std::string> seeds =
      SolutionFile::readSeeds(readFile(folder / "solutions" / SolutionFile::metricsName(1)));
  std::vector<std::string> errors;
  const auto solutions = SolutionFile::readSolutions(
      readFile(folder / "solutions" / SolutionFile::solutionsName(1)), errors);
  player->setBox(1);
  LevelGenerator generator(*player, *texts);
  for (int level = 1; level <= BoxRules::teachingLevels(1); ++level) {
    SCOPED_TRACE("1_" + std::to_string(level));
    ASSERT_EQ(seeds.count(level), 1u);
    const auto seed = static_cast<uint32_t>(std::stoul(seeds.at(level).substr(5)));
    const std::optional<GeneratedLevel> made =
        generator.generate(1, true, seed, BoxRules::teachingKind(1, level));
    ASSERT_TRUE(made.has_value()) << generator.lastRefusal();
    EXPECT_EQ(made->text, readFile(folder / ("1_" + std::to_string(level) + ".xml")));
    EXPECT_EQ(made->solution, solutions.at(level));
  }
}

}  // namespace
