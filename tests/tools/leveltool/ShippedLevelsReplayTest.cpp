// Every box ships all its levels with their recorded solutions; each is won
// by its solution with all its stars, played headless in the level scene,
// and a player who does nothing for 30 s neither wins it nor takes a star.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FileText.h"
#include "KeepRules.h"
#include "LevelLayout.h"
#include "LevelToolFixture.h"
#include "SolutionFile.h"

namespace {

namespace fs = std::filesystem;

using ShippedLevelsTest = LevelToolTest;

TEST_F(ShippedLevelsTest, EachIsWonByItsSolutionWithEveryStarAndGivesNothingWithoutActions) {
  const fs::path folder = LEVELTOOL_LEVELS;
  for (int box = 1; box <= 17; ++box) {
    player->setBox(box);
    std::vector<std::string> errors;
    const auto solutions = SolutionFile::readSolutions(
        readFile(folder / "solutions" / SolutionFile::solutionsName(box)), errors);
    for (const std::string& error : errors) ADD_FAILURE() << "box " << box << ": " << error;
    for (int level = 1; level <= 25; ++level) {
      const fs::path file = folder / (std::to_string(box) + "_" + std::to_string(level) + ".xml");
      SCOPED_TRACE(file.filename().string());
      const auto solution = solutions.find(level);
      if (!fs::exists(file) || solution == solutions.end()) {
        ADD_FAILURE() << (fs::exists(file) ? "no recorded solution" : "missing");
        continue;
      }
      const std::string text = readFile(file);
      const std::optional<LevelLayout> layout = LevelLayout::parse(text);
      ASSERT_TRUE(layout.has_value());
      const PlayResult won = player->play(text, solution->second);
      EXPECT_TRUE(won.won);
      EXPECT_EQ(won.stars, layout->count("star"));
      const PlayResult idle = player->idle(text, KeepRules::kIdleFrames);
      EXPECT_FALSE(idle.won) << "won without actions";
      EXPECT_EQ(idle.stars, 0) << "a star taken without actions";
    }
  }
}

}  // namespace

#include "BoxGenerator.h"
#include "BoxOrder.h"
#include "BoxRules.h"
#include "LevelGenerator.h"
#include "TutorialTexts.h"
#include "support/GeneratedFolders.h"

namespace {

// The level's text without its hidden drawing, which the box's making adds
// after the level is made (writing the file again, each element's attributes
// in the layout's order).
std::string withoutDrawings(const std::string& text) {
  std::optional<LevelLayout> layout = LevelLayout::parse(text);
  if (!layout) return text;
  std::erase_if(layout->pieces,
                [](const LevelLayout::Piece& piece) { return piece.name.rfind("hidden", 0) == 0; });
  return layout->text();
}

// Each box a test of its own: the boxes are made again side by side.
class ShippedBoxTest : public ::testing::TestWithParam<int> {};

// Every level of a box made by rules whose boxes come from their seeds comes
// out of its recorded seed again by those rules, as shipped, with its
// solution: `generate B` makes the box again byte for byte (a box made by
// older rules is made again in turn). Each level is made again by `remake`,
// which takes the level's recorded random players' share and timing window
// instead of playing them again (its other measures are played again and
// agree with its record); the box's hardest level is made in full by
// `generate` too, and measures as its record says.
TEST_P(ShippedBoxTest, EachLevelOfABoxMadeByTheseRulesComesBackFromItsSeed) {
  const int box = GetParam();
  const fs::path folder = LEVELTOOL_LEVELS;
  const std::optional<BoxGenerator::Options> recipe = BoxGenerator::recipe(box, folder);
  ASSERT_TRUE(recipe.has_value());
  if (recipe->rules < BoxRules::kSeedRules) GTEST_SKIP() << "made by older rules";
  const TutorialTexts texts = TutorialTexts::read(LEVELTOOL_MANIFESTS);
  ASSERT_TRUE(texts.ready()) << texts.error();
  const std::string record = readFile(folder / "solutions" / SolutionFile::metricsName(box));
  const std::map<int, std::string> seeds = SolutionFile::readSeeds(record);
  const std::set<int> insisted = SolutionFile::readInsisted(record);
  const std::map<int, LevelMetrics> measures = BoxOrder::readMetrics(record);
  std::vector<std::string> errors;
  const auto solutions = SolutionFile::readSolutions(
      readFile(folder / "solutions" / SolutionFile::solutionsName(box)), errors);
  LevelPlayer player(generatedResourceFolder());
  ASSERT_TRUE(player.ready()) << player.error();
  player.setBox(box);
  LevelGenerator generator(player, texts);
  generator.setRules(recipe->rules);
  for (int level = 1; level <= recipe->levels; ++level) {
    const std::string name = std::to_string(box) + "_" + std::to_string(level);
    SCOPED_TRACE(name);
    ASSERT_EQ(seeds.count(level), 1u);
    ASSERT_EQ(measures.count(level), 1u);
    GeneratedLevel known;
    known.text = withoutDrawings(readFile(folder / (name + ".xml")));
    known.solution = solutions.at(level);
    known.metrics = measures.at(level);
    known.teaching = BoxRules::teaches(box, level);
    known.seed = static_cast<uint32_t>(std::stoul(seeds.at(level).substr(5)));
    known.insisted = insisted.count(level) > 0;
    const int kind = BoxRules::teachingKind(box, level);
    const std::optional<GeneratedLevel> made = generator.remake(box, kind, known, recipe->insist);
    ASSERT_TRUE(made.has_value()) << generator.lastRefusal();
    EXPECT_EQ(withoutDrawings(made->text), known.text);
    EXPECT_EQ(made->solution, known.solution);
    // Its other measures, played again, are its record's too.
    EXPECT_EQ(made->metrics.text(), known.metrics.text());
    if (level < recipe->levels) continue;
    const std::optional<GeneratedLevel> full =
        known.insisted ? generator.insist(box, known.seed, recipe->insist)
                       : generator.generate(box, known.teaching, known.seed, kind);
    ASSERT_TRUE(full.has_value()) << generator.lastRefusal();
    EXPECT_EQ(full->text, made->text);
    EXPECT_EQ(full->solution, made->solution);
    EXPECT_EQ(full->metrics.text(), known.metrics.text());
  }
}

INSTANTIATE_TEST_SUITE_P(Boxes, ShippedBoxTest, ::testing::Range(1, LayoutProposer::kLastBox + 1),
                         [](const ::testing::TestParamInfo<int>& box) {
                           return std::to_string(box.param);
                         });

}  // namespace
