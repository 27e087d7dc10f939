#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/AtomicFile.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> filesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(UserDefaults, ValuesSavedByOneProcessAreReadByTheNext) {
  TempDir dir;
  const std::string path = dir.file("preferences.plist");
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    UserDefaults store(path);
    store.setObjectForKey(PlistValue(-1), "LEVEL");
    store.setObjectForKey(PlistValue("hello"), "NAME");
    store.setObjectForKey(PlistValue(int64_t{1} << 40), "BIG");
    store.setObjectForKey(PlistValue(true), "UNSAVED_THEN_SAVED");
    _exit(store.synchronize() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  UserDefaults store(path);
  EXPECT_EQ(store.loadProblem(), "");
  EXPECT_EQ(store.objectForKey("LEVEL").asInteger(), -1);
  EXPECT_EQ(store.objectForKey("NAME").asString(), "hello");
  EXPECT_EQ(store.objectForKey("BIG").asInteger(), int64_t{1} << 40);
  EXPECT_TRUE(store.objectForKey("NEVER").isNone());

  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(UserDefaults, WritesWithoutSynchronizeDoNotReachTheFile) {
  TempDir dir;
  const std::string path = dir.file("p.plist");
  {
    UserDefaults store(path);
    store.setObjectForKey(PlistValue(1), "A");
    store.synchronize();
    store.setObjectForKey(PlistValue(2), "A");
  }
  EXPECT_EQ(UserDefaults(path).objectForKey("A").asInteger(), 1);
}

TEST(UserDefaults, AnInterruptedSaveLeavesThePreviousFile) {
  TempDir dir;
  const std::string path = dir.file("p.plist");
  UserDefaults first(path);
  first.setObjectForKey(PlistValue(7), "STARS");
  ASSERT_TRUE(first.synchronize());

  // A save that died after writing half its temporary file.
  ASSERT_TRUE(AtomicFile::write(path + ".tmp.partial", "<?xml", 0600));
  fs::rename(path + ".tmp.partial", path + ".tmp");
  UserDefaults reopened(path);
  EXPECT_EQ(reopened.loadProblem(), "");
  EXPECT_EQ(reopened.objectForKey("STARS").asInteger(), 7);

  // A save that cannot complete reports failure and keeps the old file.
  fs::remove(path + ".tmp");
  fs::create_directory(path + ".tmp");
  reopened.setObjectForKey(PlistValue(9), "STARS");
  EXPECT_FALSE(reopened.synchronize());
  EXPECT_EQ(UserDefaults(path).objectForKey("STARS").asInteger(), 7);
}

TEST(UserDefaults, ACorruptFileIsMovedAsideAndTheStoreStartsEmpty) {
  const std::string cases[] = {"", "<?xml version=\"1.0\"?><plist><dict><key>A</key>",
                               "\x89PNG garbage", "<plist version=\"1.0\"><string>x</string></plist>"};
  for (const std::string& content : cases) {
    TempDir dir;
    const std::string path = dir.file("preferences.plist");
    ASSERT_TRUE(AtomicFile::write(path, content, 0600));
    UserDefaults store(path);
    EXPECT_NE(store.loadProblem(), "") << content;
    EXPECT_TRUE(store.dictionaryRepresentation().empty());
    auto names = filesIn(dir.path());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].rfind("preferences.plist.corrupt-", 0), 0u);
    EXPECT_EQ(*AtomicFile::read(dir.file(names[0])), content) << "kept byte for byte";

    store.setObjectForKey(PlistValue(1), "A");
    EXPECT_TRUE(store.synchronize());
    EXPECT_EQ(UserDefaults(path).objectForKey("A").asInteger(), 1);
  }
}

}  // namespace
