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
