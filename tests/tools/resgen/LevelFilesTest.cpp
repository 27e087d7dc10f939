// The level files the generator ships: named by box and level, playable,
// copied byte for byte; anything else stops the build with its file named.

#include "resgen/LevelFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

// About the least that counts as playable: a map size, a candy and a target. Without the target
// the level is refused with "no creature", as the 1_3.xml case below shows.
const std::string kLevel =
    "<level><settings><map width='320' height='480'/></settings>"
    "<objects><candy x='1' y='2'/><target x='3' y='4'/></objects></level>";

// The two names are the lowest and the highest box and level, 1_1 and 17_25.
TEST(LevelFiles, PlayableLevelsAreShippedAsTheyAre) {
  TempDir levels;
  std::ofstream(levels.file("1_1.xml")) << kLevel;
  std::ofstream(levels.file("17_25.xml")) << kLevel;
  // A folder of records beside them is not shipped.
  std::filesystem::create_directory(levels.file("solutions"));
  // "1.txt" is no level file name, so it would be reported if the folder were searched; the empty
  // `errors` below shows that subfolders are passed over.
  std::ofstream(levels.file("solutions/1.txt")) << "1 cut0@31\n";
  resgen::GeneratedFiles files;
  std::vector<std::string> errors;
  ASSERT_TRUE(resgen::addLevelFiles(levels.path(), files, errors));
  EXPECT_TRUE(errors.empty());
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(std::string(files["1_1.xml"].begin(), files["1_1.xml"].end()), kLevel);
}

// Cases with a wrong name carry a playable level or plain text, and those with wrong contents
// carry a right name, so each file has one thing to be reported for.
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
    // A new folder for each case, so that the single error and the empty `files` belong to this
    // case alone.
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

// A box from 1 to 17 and a level from 1 to 25, both without leading zeros,
// and nothing else around them.
TEST(LevelFiles, OnlyBoxAndLevelNumbersNameALevel) {
  // Both ends of each range, 1 to 17 and 1 to 25, and numbers of one and two digits on either
  // side.
  const std::set<std::string> accepted = {"1_1.xml",  "9_9.xml",   "10_10.xml", "12_19.xml",
                                          "5_20.xml", "17_25.xml", "16_2.xml"};
  // Just outside the ranges (0, 18, 26), leading zeros, missing numbers, and stray characters
  // before, after or between. 99999999999 does not fit in 32 bits and must be refused like any
  // other bad name, not wrap round to a valid box. "1_1.XML" needs a file system that tells case
  // apart from "1_1.xml".
  const std::set<std::string> refused = {
      "0_1.xml",   "18_1.xml",  "1_0.xml",  "1_26.xml",          "01_1.xml",  "1_01.xml",
      "100_1.xml", "1_100.xml", "1_1.XML",  "1_1.xml.bak",       "1-1.xml",   "1_1xml",
      "_1.xml",    "1_.xml",    " 1_1.xml", "1_1.xml ",          "1_2_3.xml", "x1_1.xml",
      "1_1.xm",    "20_1.xml",  "1_30.xml", "99999999999_1.xml", ".xml"};
  TempDir levels;
  for (const std::string& name : accepted) std::ofstream(levels.file(name)) << kLevel;
  for (const std::string& name : refused) std::ofstream(levels.file(name)) << kLevel;
  resgen::GeneratedFiles files;
  std::vector<std::string> errors;
  // One refused name makes the answer false, but the good levels are still collected.
  EXPECT_FALSE(resgen::addLevelFiles(levels.path(), files, errors));
  std::set<std::string> shipped;
  for (const auto& [name, bytes] : files) shipped.insert(name);
  EXPECT_EQ(shipped, accepted);
  // One message for each refused file, compared as a set since the folder's listing order is not
  // fixed.
  std::set<std::string> expected;
  for (const std::string& name : refused)
    expected.insert(levels.file(name) + ": not a level file name (B_L.xml)");
  EXPECT_EQ(std::set<std::string>(errors.begin(), errors.end()), expected);
}

}  // namespace
