// Every level of every box ships a hint on every device, read where the game
// reads it there (the resources, the tall screen's and the tablet's in their
// subfolders "5" and "tablet"), and it wins its level when replayed through
// the level screen's hint replay, with every star.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FileText.h"
#include "HintRecorder.h"
#include "LevelLayout.h"
#include "LevelPlayer.h"
#include "SolutionFile.h"
#include "classes/hints/LevelHint.h"
#include "support/GeneratedFolders.h"

namespace {

namespace fs = std::filesystem;

class ShippedHintsTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedHintsTest, EachWinsItsLevelWithEveryStar) {
  const std::string device = GetParam();
  LevelPlayer player(generatedResourceFolder(), device);
  ASSERT_TRUE(player.ready()) << player.error();
  const fs::path folder = LEVELTOOL_LEVELS;
  for (int box = 1; box <= 17; ++box) {
    player.setBox(box);
    for (int level = 1; level <= 25; ++level) {
      const fs::path file = folder / (std::to_string(box) + "_" + std::to_string(level) + ".xml");
      Ref<LevelHint> hint = create<LevelHint>(level - 1, box - 1);
      SCOPED_TRACE(hint->hintFileName());
      if (!fs::exists(file) || !hint->loadFrom(hint->hintFileName(), "", "")) {
        ADD_FAILURE() << (fs::exists(file) ? "the hint is missing or unreadable"
                                           : "the level is missing");
        continue;
      }
      const std::string text = readFile(file);
      const std::optional<LevelLayout> layout = LevelLayout::parse(text);
      ASSERT_TRUE(layout.has_value());
      const PlayResult result = player.replay(text, *hint);
      EXPECT_TRUE(result.won);
      EXPECT_EQ(result.stars, layout->count("star"));
    }
  }
}

// The phone, the retina phone, the tall phone and both tablets each read their own files.
INSTANTIATE_TEST_SUITE_P(Devices, ShippedHintsTest,
                         ::testing::Values("phone", "retina", "tall", "tablet", "retina-tablet"));

}  // namespace
