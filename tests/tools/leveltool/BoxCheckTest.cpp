// Checking a box: its metrics record is written through the tool's file
// functions, each level keeping the seed it was made from, and a record
// that cannot be written is reported, not passed over.

#include "BoxCheck.h"

#include <filesystem>
#include <sstream>

#include "FileText.h"
#include "LevelToolFixture.h"
#include "SolutionFile.h"
#include "support/TempDir.h"

namespace {

using BoxCheckTest = LevelToolTest;

TEST_F(BoxCheckTest, WritesTheMetricsRecordOrSaysItCouldNot) {
  for (const bool blocked : {false, true}) {
    SCOPED_TRACE(blocked ? "the record's name taken by a folder" : "a free record");
    TempDir folder;
    const std::filesystem::path levels(folder.path());
    std::filesystem::create_directories(levels / "solutions");
    ASSERT_TRUE(writeFile(levels / "1_1.xml",
                          level("<candy x='160' y='170'/><grab x='160' y='60' length='80' "
                                "radius='-1'/><star x='160' y='300'/><target x='160' y='420'/>")));
    ASSERT_TRUE(writeFile(levels / "solutions" / SolutionFile::solutionsName(1), "1 cut0@70\n"));
    // An earlier record gives the level its seed, 77; the check has to read it before writing the
    // new record, or the seed would be lost.
    ASSERT_TRUE(writeFile(levels / "solutions" / SolutionFile::metricsName(1),
                          "1 length=1 decoys=0 order=0 window=1 random=1 frames=9 seed=77\n"));
    const std::filesystem::path record = levels / "solutions" / SolutionFile::metricsName(1);
    if (blocked) {
      // The file has to go first, since a folder cannot be made under a name a file holds. Opening
      // the folder for writing then fails.
      std::filesystem::remove(record);
      std::filesystem::create_directories(record);
    }
    std::ostringstream log;
    const BoxCheck::Outcome outcome = BoxCheck(*player, log).check(1, folder.path(), true);
    // The level is named in the log in both runs, even when its record cannot be written.
    EXPECT_NE(log.str().find("1_1.xml"), std::string::npos) << log.str();
    if (blocked) {
      EXPECT_EQ(outcome, BoxCheck::Outcome::Unwritten);
      continue;
    }
    // Only the writing is judged here; what the check thinks of the level itself is left open.
    EXPECT_NE(outcome, BoxCheck::Outcome::Unwritten);
    const std::string written = readFile(record);
    // Searching backwards from position 0 can match only at the start, so the heading must open
    // the record.
    EXPECT_EQ(written.rfind("# Box 1", 0), 0u) << written;
    // The newline in front ties the match to the start of level 1's own line.
    EXPECT_NE(written.find("\n1 length=1 "), std::string::npos) << written;
    EXPECT_NE(written.find(" seed=77"), std::string::npos) << "the level keeps its seed";
  }
}

}  // namespace
