#include "platform/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/TempDir.h"

namespace {

ino_t inodeOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// A write replaces the file with a new one (a new inode) unless the file
// already holds the same bytes with the same mode.
TEST(AtomicFile, TheSameBytesAreNotWrittenAgainAndAnyChangeIs) {
  TempDir dir;
  const std::string path = dir.file("state.json");
  ASSERT_TRUE(AtomicFile::write(path, "{\"a\":1}", 0600));
  const ino_t first = inodeOf(path);
  EXPECT_TRUE(AtomicFile::write(path, "{\"a\":1}", 0600));
  EXPECT_EQ(inodeOf(path), first) << "the same state was written again";

  struct Case {
    const char* bytes;
    mode_t mode;
  };
  for (const Case& change : {Case{"{\"a\":2}", 0600}, Case{"{\"a\":2}", 0644}, Case{"", 0644}}) {
    const ino_t before = inodeOf(path);
    ASSERT_TRUE(AtomicFile::write(path, change.bytes, change.mode));
    EXPECT_NE(inodeOf(path), before);
    EXPECT_EQ(AtomicFile::read(path), std::string(change.bytes));
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, change.mode);
  }
}

}  // namespace
