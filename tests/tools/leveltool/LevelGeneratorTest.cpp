// The generator: a level it keeps passes its box's rules and is won by its
// solution with its three stars; a teaching level shows the signs, words and
// tutorial step of what it teaches; and the first box's teaching levels come
// out of their recorded seeds as they are shipped, byte for byte.

#include "LevelGenerator.h"

#include <cmath>
#include <filesystem>

#include "BoxGenerator.h"
#include "BoxRules.h"
#include "FileText.h"
#include "LevelToolFixture.h"
#include "SolutionFile.h"

namespace {

// The keep rules the seeds of these tests were found with.
constexpr int kFoundBy = BoxRules::kDeviceRules;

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

// A lesson shows its signs and words from the level's start, by what it
// teaches: by the rules of version 3 box 2's first a tap beside the bubble
// and its words, box 3's a tap beside the pump; by the lesson rules box 8's
// tap stands on the gravity switch it flips, box 3's on the pump that blows
// the candy hanging at rest (the keep rules refuse the drop's win there).
TEST_F(LevelGeneratorTest, ALessonShowsItsSignsFromTheStartByItsObject) {
  const struct {
    int box;
    int rules;
    uint32_t seed;  // the first lesson is made from this seed on
    const char* object;
    int signs;  // in English: the tap, and the words when there are any
    float mostApart;  // between the tap's rings and the object
  } cases[] = {{2, BoxRules::kDeviceRules, 114, "bubble", 2, 60},
               {3, BoxRules::kDeviceRules, 403, "pump", 1, 60},
               {8, BoxRules::kLessonRules, 209, "gravitySwitch", 1, 20},
               {3, BoxRules::kLessonRules, 16, "pump", 1, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE("box " + std::to_string(c.box));
    player->setBox(c.box);
    LevelGenerator generator(*player, *texts);
    generator.setRules(c.rules);
    std::optional<GeneratedLevel> level;
    for (uint32_t seed = c.seed; !level && seed < c.seed + 100; ++seed) {
      level = generator.generate(c.box, true, seed, 0);
    }
    ASSERT_TRUE(level.has_value()) << generator.lastRefusal();
    const KeepRules::Verdict verdict = KeepRules(*player).judge(
        level->text, level->solution, BoxRules::forLevel(c.box, true, 0, c.rules));
    EXPECT_TRUE(verdict.kept) << verdict.reason;
    const std::optional<LevelLayout> layout = LevelLayout::parse(level->text);
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->special, 0) << "no tutorial step to wait for";
    const auto object = std::find_if(layout->pieces.begin(), layout->pieces.end(),
                                     [&c](const auto& piece) { return piece.name == c.object; });
    ASSERT_NE(object, layout->pieces.end());
    int shown = 0;
    for (const LevelLayout::Piece& piece : layout->pieces) {
      if (piece.name.rfind("tutorial", 0) != 0 || piece.attribute("locale") != "en") continue;
      EXPECT_EQ(piece.attribute("special"), "0") << piece.name;
      ++shown;
      if (piece.name != "tutorial04") continue;
      EXPECT_LT(std::hypot(piece.x - object->x, piece.y - object->y), c.mostApart);
    }
    EXPECT_EQ(shown, c.signs);
  }
}

// Seeds of box 15 whose first layout overlaps: insisting proposes other
// layouts from the same seed, bringing back the same earlier box, and keeps
// a level the box's rules keep (the rules the seeds were found by: the
// lesson rules lay out other hooks).
TEST_F(LevelGeneratorTest, InsistingProposesAgainPastAnOverlap) {
  ASSERT_TRUE(texts->ready()) << texts->error();
  player->setBox(15);
  LevelGenerator generator(*player, *texts);
  generator.setRules(kFoundBy);
  for (const uint32_t seed : {3199u}) {
    SCOPED_TRACE(seed);
    EXPECT_FALSE(generator.generate(15, false, seed).has_value());
    EXPECT_NE(generator.lastRefusal().find("overlaps"), std::string::npos)
        << generator.lastRefusal();
    const std::optional<GeneratedLevel> level = generator.insist(15, seed, 16);
    ASSERT_TRUE(level.has_value()) << generator.lastRefusal();
    EXPECT_TRUE(KeepRules(*player)
                    .judge(level->text, level->solution, BoxRules::forLevel(15, false, 0, kFoundBy))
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
  const std::optional<BoxGenerator::Options> recipe = BoxGenerator::recipe(1, folder);
  ASSERT_TRUE(recipe.has_value());
  generator.setRules(recipe->rules);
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
