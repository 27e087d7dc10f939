// Record files with a cap keep their newest lines, whole and in order.
#include "platform/JsonLinesFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/Paths.h"
#include "support/TempDir.h"

namespace {

class JsonLinesFileTest : public ::testing::Test {
protected:
  void SetUp() override { Paths::setDataDir(data.path()); }
  void TearDown() override { Paths::setDataDir(""); }

  TempDir data;
};

// Each append past the cap drops the oldest records: the file never holds
// more than the cap, and what it holds is the newest records, each whole,
// with none missing between them.
TEST_F(JsonLinesFileTest, ACappedFileKeepsItsNewestLines) {
  const size_t cap = 1000;
  const JsonLinesFile file("records/capped.jsonl", cap);
  for (int i = 0; i < 200; ++i) {
    ASSERT_TRUE(file.append({{"event", "level_played"}, {"number", i}}));
    ASSERT_LE(std::filesystem::file_size(file.path()), cap) << i;
  }
  const std::vector<nlohmann::json> kept = file.readAll();
  ASSERT_FALSE(kept.empty());
  for (size_t k = 0; k < kept.size(); ++k) {
    EXPECT_EQ(kept[k]["number"], 200 - static_cast<int>(kept.size()) + static_cast<int>(k));
  }
  // A trim leaves three quarters of the cap at most: more than one record's
  // room, so that it is not rewritten at every append.
  EXPECT_GE(kept.size(), 10u);
  struct stat status {};
  ASSERT_EQ(stat(file.path().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

// Without a cap nothing is ever dropped.
TEST_F(JsonLinesFileTest, AFileWithoutACapKeepsEverything) {
  const JsonLinesFile file("records/all.jsonl");
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(file.append({{"number", i}}));
  EXPECT_EQ(file.readAll().size(), 200u);
}

}  // namespace
