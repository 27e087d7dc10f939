#include "platform/DataFolderLock.h"

#include <gtest/gtest.h>

#include "platform/AtomicFile.h"
#include "support/TempDir.h"

namespace {

TEST(DataFolderLock, OneProgramAtATimeHoldsTheFolder) {
  TempDir dir;
  const std::string folder = dir.file("made/when/missing");
  std::string error;
  std::unique_ptr<DataFolderLock> first = DataFolderLock::acquire(folder, error);
  ASSERT_TRUE(first) << error;
  EXPECT_FALSE(DataFolderLock::acquire(folder, error));
  EXPECT_EQ(error, "the data folder " + folder + " is in use by another gulpo");
  first.reset();
  EXPECT_TRUE(DataFolderLock::acquire(folder, error)) << "free again once the holder is gone";
}

TEST(DataFolderLock, AFolderThatCannotBeUsedIsRefusedWithAReason) {
  TempDir dir;
  ASSERT_TRUE(AtomicFile::write(dir.file("file"), "x", 0600));
  const struct {
    std::string folder;
    std::string error;
  } cases[] = {
      {dir.file("file"), "the data folder " + dir.file("file") + " is not a folder"},
      {dir.file("file/sub"),
       "the data folder " + dir.file("file/sub") + " cannot be made (Not a directory)"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(DataFolderLock::acquire(c.folder, error));
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
