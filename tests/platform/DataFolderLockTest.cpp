/*
 * Checks that a data folder has one holder at a time, and what taking hold of it does besides: it
 * makes a missing folder, clears away the leftovers of cut saves and gives a reason when it
 * refuses. The hold lasts as long as the returned object.
 */
#include "platform/DataFolderLock.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "support/TempDir.h"

namespace {

TEST(DataFolderLock, OneProgramAtATimeHoldsTheFolder) {
  TempDir dir;
  // None of these three levels exists yet; acquire has to make them all.
  const std::string folder = dir.file("made/when/missing");
  std::string error;
  std::unique_ptr<DataFolderLock> first = DataFolderLock::acquire(folder, error);
  ASSERT_TRUE(first) << error;
  // This second attempt comes from the same process, and even that is refused while the first lock
  // lives.
  EXPECT_FALSE(DataFolderLock::acquire(folder, error));
  EXPECT_EQ(error, "the data folder " + folder + " is in use by another gulpo");
  first.reset();
  EXPECT_TRUE(DataFolderLock::acquire(folder, error)) << "free again once the holder is gone";
}

// A save cut short by a kill leaves its temporary file; the next program
// that holds the folder removes such files, and only such files.
TEST(DataFolderLock, TheTemporaryFilesOfCutSavesAreRemovedOnceTheFolderIsHeld) {
  TempDir dir;
  // A leftover ends in ".tmp-" and exactly six letters or digits. "12345" is one short,
  // "123456.txt" goes on after them and "12_456" has an underscore. The folder itself and caches
  // are cleared, but not caches/deeper.
  const struct {
    const char* name;
    bool removed;
  } files[] = {
      {"preferences.plist.tmp-Ab12Cd", true},
      {"caches/CrossPromoKvb3Loader.json.tmp-zz9ZZ9", true},
      {"preferences.plist", false},
      {"caches/1234.tmp", false},
      {"notes.tmp-12345", false},
      {"notes.tmp-123456.txt", false},
      {"notes.tmp-12_456", false},
      {"caches/deeper/file.tmp-abcdef", false},
  };
  for (const auto& f : files) {
    const std::string path = dir.file(f.name);
    ASSERT_TRUE(Paths::makeDirs(std::filesystem::path(path).parent_path().string()));
    ASSERT_TRUE(AtomicFile::write(path, "x", 0600));
  }
  std::string error;
  // The removal happens within acquire: the returned lock is let go at once, and the files are
  // looked at afterwards.
  ASSERT_TRUE(DataFolderLock::acquire(dir.path(), error)) << error;
  for (const auto& f : files) {
    EXPECT_EQ(std::filesystem::exists(dir.file(f.name)), !f.removed) << f.name;
  }
}

TEST(DataFolderLock, AFolderThatCannotBeUsedIsRefusedWithAReason) {
  TempDir dir;
  ASSERT_TRUE(AtomicFile::write(dir.file("file"), "x", 0600));
  // The first path exists but is a file. The second would lie beneath that file, so making it
  // fails and the system's reason is passed on.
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
