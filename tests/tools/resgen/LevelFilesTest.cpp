// The level files the generator ships: named by box and level, playable,
// copied byte for byte; anything else stops the build with its file named.

#include "resgen/LevelFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

const std::string kLevel =
    "<level><settings><map width='320' height='480'/></settings>"
    "<objects><candy x='1' y='2'/><target x='3' y='4'/></objects></level>";

TEST(LevelFiles, PlayableLevelsAreShippedAsTheyAre) {
  TempDir levels;
  std::ofstream(levels.file("1_1.xml")) << kLevel;
  std::ofstream(levels.file("17_25.xml")) << kLevel;
  // A folder of records beside them is not shipped.
  std::filesystem::create_directory(levels.file("solutions"));
  std::ofstream(levels.file("solutions/1.txt")) << "1 cut0@31\n";
  resgen::GeneratedFiles files;
  std::vector<std::string> errors;
  ASSERT_TRUE(resgen::addLevelFiles(levels.path(), files, errors));
  EXPECT_TRUE(errors.empty());
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(std::string(files["1_1.xml"].begin(), files["1_1.xml"].end()), kLevel);
}

TEST(LevelFiles, AnythingElseIsAMistakeOfItsFile) {
  const struct {
    const char* name;
    std::string text;
    const char* mistake;
  } cases[] = {
      {"0_1.xml", kLevel, "not a level file name"},
      {"18_1.xml", kLevel, "not a level file name"},
      {"1_26.xml", kLevel, "not a level file name"},
      {"notes.txt", "x", "not a level file name"},
      {"1_2.xml", "<level><objects><candy", "not well-formed"},
      {"1_3.xml", "<level><objects><candy x='1'/></objects></level>", "no creature"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir levels;
    std::ofstream(levels.file(c.name)) << c.text;
    resgen::GeneratedFiles files;
    std::vector<std::string> errors;
    EXPECT_FALSE(resgen::addLevelFiles(levels.path(), files, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.name), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.mistake), std::string::npos) << errors[0];
    EXPECT_TRUE(files.empty());
  }
}

}  // namespace
