#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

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

// A file size limit stands in for a full disk, for the rest of this
// process: files cannot grow beyond 16 bytes.
void leaveNoRoom() {
  signal(SIGXFSZ, SIG_IGN);
  const rlimit noRoom{16, 16};
  setrlimit(RLIMIT_FSIZE, &noRoom);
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

  // Another writer's temporary file is not in the way.
  fs::remove(path + ".tmp");
  fs::create_directory(path + ".tmp");
  reopened.setObjectForKey(PlistValue(8), "STARS");
  EXPECT_TRUE(reopened.synchronize());

  // A save that cannot complete (no room for the file) reports failure,
  // keeps the old file and leaves no temporary file behind.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    leaveNoRoom();
    reopened.setObjectForKey(PlistValue(9), "STARS");
    _exit(reopened.synchronize() ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(UserDefaults(path).objectForKey("STARS").asInteger(), 8);
  EXPECT_EQ(filesIn(dir.path()),
            (std::vector<std::string>{"p.plist", "p.plist.last-good", "p.plist.tmp"}));
}

// Saves asked for in the background are on disk once synchronize() returns
// or the store goes (the program quits right after asking), the newest
// values last; a change made after the last save asked for is not written.
TEST(UserDefaults, BackgroundSavesAreOnDiskWhenTheStoreGoesOrSynchronizes) {
  struct Case {
    const char* ending;
    bool synchronizes;
    int64_t onDisk;
  };
  for (const Case& c : {Case{"the store goes", false, 2}, Case{"synchronize()", true, 3}}) {
    SCOPED_TRACE(c.ending);
    TempDir dir;
    const std::string path = dir.file("p.plist");
    {
      UserDefaults store(path);
      for (int64_t wins = 1; wins <= 2; ++wins) {
        store.setObjectForKey(PlistValue(wins), "WINS");
        store.saveInBackground();
      }
      store.setObjectForKey(PlistValue(3), "WINS");
      if (c.synchronizes) {
        ASSERT_TRUE(store.synchronize());
        EXPECT_EQ(UserDefaults(path).objectForKey("WINS").asInteger(), 3);
      }
    }
    EXPECT_EQ(UserDefaults(path).objectForKey("WINS").asInteger(), c.onDisk);
    EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"p.plist", "p.plist.last-good"}));
  }
}

// A save that finds no room (a file size limit stands in for a full disk),
// now or in the background, keeps the changes, and the next save writes
// them once there is room.
TEST(UserDefaults, ASaveThatFindsNoRoomIsWrittenByTheNextSave) {
  for (const bool inBackground : {false, true}) {
    SCOPED_TRACE(inBackground ? "in the background" : "now");
    TempDir dir;
    const std::string path = dir.file("p.plist");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      UserDefaults store(path);
      store.setObjectForKey(PlistValue(1), "WINS");
      if (!store.synchronize()) _exit(1);
      signal(SIGXFSZ, SIG_IGN);
      rlimit room{};
      getrlimit(RLIMIT_FSIZE, &room);
      rlimit noRoom = room;
      noRoom.rlim_cur = 16;
      setrlimit(RLIMIT_FSIZE, &noRoom);
      store.setObjectForKey(PlistValue(2), "WINS");
      // After a failed background save the changes are still to be written.
      if (inBackground) store.saveInBackground();
      if (store.synchronize()) _exit(2);
      if (UserDefaults(path).objectForKey("WINS").asInteger() != 1) _exit(3);
      setrlimit(RLIMIT_FSIZE, &room);
      _exit(store.synchronize() ? 0 : 4);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(UserDefaults(path).objectForKey("WINS").asInteger(), 2);
  }
}

// A store whose last good copy holds WINS_0_0 = 1 and STARS_0_0 = 3, saved
// by a store that went.
void saveProgress(const std::string& path) {
  UserDefaults store(path);
  store.setObjectForKey(PlistValue(1), "WINS_0_0");
  ASSERT_TRUE(store.synchronize());
  store.setObjectForKey(PlistValue(3), "STARS_0_0");
  ASSERT_TRUE(store.synchronize());
}

// The aside files of the folder.
std::vector<std::string> asideFiles(const std::string& dir) {
  std::vector<std::string> aside;
  for (const std::string& name : filesIn(dir)) {
    if (name.find(".corrupt-") != std::string::npos) aside.push_back(name);
  }
  return aside;
}

// Each save leaves a copy of itself; a damaged file (bytes flipped, cut
// short, emptied) is kept aside and the progress of the last good save comes
// back, said in the log, and is on disk again before the store is used: a
// run stopped right after it keeps the progress.
TEST(UserDefaults, ADamagedFileGivesWayToTheLastGoodSave) {
  const struct {
    const char* what;
    void (*damage)(std::string& bytes);
  } cases[] = {
      {"bytes flipped",
       [](std::string& b) {
         for (size_t at : {size_t{1}, b.size() / 2, b.size() - 3}) b[at] ^= 0x5a;
       }},
      {"cut short", [](std::string& b) { b.resize(b.size() / 3); }},
      {"emptied", [](std::string& b) { b.clear(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.file("preferences.plist");
    saveProgress(path);
    std::string bytes = AtomicFile::read(path).value_or("");
    c.damage(bytes);
    ASSERT_TRUE(AtomicFile::write(path, bytes, 0600));

    testing::internal::CaptureStderr();
    UserDefaults store(path);
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(store.canSave());
    EXPECT_NE(store.loadProblem(), "");
    EXPECT_NE(logged.find("starting from the last good copy"), std::string::npos) << logged;
    EXPECT_EQ(store.objectForKey("WINS_0_0").asInteger(), 1);
    EXPECT_EQ(store.objectForKey("STARS_0_0").asInteger(), 3);

    const UserDefaults nextRun(path);
    EXPECT_EQ(nextRun.loadProblem(), "");
    EXPECT_EQ(nextRun.objectForKey("STARS_0_0").asInteger(), 3);
    const std::vector<std::string> aside = asideFiles(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(AtomicFile::read(dir.file(aside[0])), bytes) << "kept byte for byte";
  }
}

// A file that is gone (a run stopped while an older version moved a damaged
// file aside, or a player who deleted it) gives way to the last good copy
// too, said in the log; the next save writes the file again.
TEST(UserDefaults, AMissingFileGivesWayToTheLastGoodSave) {
  TempDir dir;
  const std::string path = dir.file("preferences.plist");
  saveProgress(path);
  fs::remove(path);

  testing::internal::CaptureStderr();
  UserDefaults store(path);
  const std::string logged = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(store.canSave());
  EXPECT_NE(store.loadProblem(), "");
  EXPECT_NE(logged.find("no preferences file " + path + "; starting from the last good copy"),
            std::string::npos)
      << logged;
  EXPECT_EQ(store.objectForKey("STARS_0_0").asInteger(), 3);
  ASSERT_TRUE(store.synchronize());
  EXPECT_EQ(UserDefaults(path).objectForKey("STARS_0_0").asInteger(), 3);
}

// Without room on the disk the recovered values cannot be written back: the
// damaged file stays where it is as well as aside, so the next start, with
// room, recovers again.
TEST(UserDefaults, ARecoveryThatFindsNoRoomLeavesTheDamagedFileToTheNextStart) {
  TempDir dir;
  const std::string path = dir.file("preferences.plist");
  saveProgress(path);
  ASSERT_TRUE(AtomicFile::write(path, "<plist><dict>", 0600));
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    leaveNoRoom();
    UserDefaults store(path);
    if (!store.canSave() || store.objectForKey("STARS_0_0").asInteger() != 3) _exit(1);
    store.setObjectForKey(PlistValue(2), "WINS_0_0");
    _exit(store.synchronize() ? 2 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(AtomicFile::read(path), "<plist><dict>");
  EXPECT_EQ(asideFiles(dir.path()).size(), 1u);

  UserDefaults store(path);
  EXPECT_EQ(store.objectForKey("WINS_0_0").asInteger(), 1);
  EXPECT_EQ(UserDefaults(path).objectForKey("STARS_0_0").asInteger(), 3);
}

// A check that counts only "WINS" as progress.
bool winsKept(const PlistValue::Dictionary& copy, const PlistValue::Dictionary& save) {
  const auto wins = [](const PlistValue::Dictionary& values) {
    const auto it = values.find("WINS");
    return it == values.end() ? 0 : it->second.asInteger();
  };
  return wins(save) >= wins(copy);
}

// A save that loses progress still writes the file, but the last good copy
// keeps the progress (said once in the log), until the loss is accepted.
TEST(UserDefaults, TheLastGoodCopyIsReplacedOnlyByASaveThatKeepsItsProgress) {
  TempDir dir;
  const std::string path = dir.file("p.plist");
  const auto copyWins = [&] { return UserDefaults(path + ".last-good").objectForKey("WINS"); };
  UserDefaults store(path);
  store.setProgressCheck(&winsKept);
  store.setObjectForKey(PlistValue(3), "WINS");
  ASSERT_TRUE(store.synchronize());

  testing::internal::CaptureStderr();
  store.setObjectForKey(PlistValue(0), "WINS");
  ASSERT_TRUE(store.synchronize());
  store.removeObjectForKey("WINS");
  ASSERT_TRUE(store.synchronize());
  const std::string logged = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(UserDefaults(path).objectForKey("WINS").isNone()) << "the file has the save";
  EXPECT_EQ(copyWins().asInteger(), 3);
  EXPECT_NE(logged.find("the copy is kept"), std::string::npos) << logged;
  EXPECT_EQ(logged.find("the copy is kept"), logged.rfind("the copy is kept")) << "said once";

  store.setObjectForKey(PlistValue(4), "WINS");
  ASSERT_TRUE(store.synchronize());
  EXPECT_EQ(copyWins().asInteger(), 4) << "progress beyond the copy's replaces it";

  // A reset on purpose: the next save replaces the copy, even with the
  // values saved already.
  store.setObjectForKey(PlistValue(0), "WINS");
  ASSERT_TRUE(store.synchronize());
  store.acceptProgressLoss();
  ASSERT_TRUE(store.synchronize());
  EXPECT_EQ(copyWins().asInteger(), 0);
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

// What is at a path: its kind, and its bytes when it is a file.
std::string snapshot(const std::string& path) {
  const fs::file_type type = fs::symlink_status(path).type();
  return std::to_string(static_cast<int>(type)) +
         (type == fs::file_type::regular ? ":" + AtomicFile::read(path).value_or("?") : "");
}

// Saved progress that could not be read is never written over with defaults:
// not when reading fails (a folder, a FIFO or a device in its place, a link
// that loops), nor when a damaged file cannot be moved aside (its name has no
// room for the suffix).
TEST(UserDefaults, AFileThatCannotBeReadOrMovedAsideIsNeverWrittenOver) {
  const struct {
    const char* what;
    const char* name;
    void (*make)(const std::string& path);
  } cases[] = {
      {"folder", "preferences.plist", [](const std::string& p) { fs::create_directory(p); }},
      {"loop", "preferences.plist", [](const std::string& p) { fs::create_symlink(p, p); }},
      // Neither blocks the start nor reads for ever.
      {"FIFO", "preferences.plist",
       [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"device", "preferences.plist",
       [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
      {"damaged, long name", nullptr,
       [](const std::string& p) { ASSERT_TRUE(AtomicFile::write(p, "<plist><dict>", 0600)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.file(c.name ? c.name : std::string(240, 'p'));
    c.make(path);
    const std::string before = snapshot(path);
    UserDefaults store(path);
    EXPECT_FALSE(store.canSave());
    EXPECT_NE(store.loadProblem(), "");
    store.setObjectForKey(PlistValue(1), "A");
    EXPECT_FALSE(store.synchronize());
    EXPECT_EQ(snapshot(path), before);
    EXPECT_EQ(filesIn(dir.path()).size(), 1u) << "nothing beside it either";
  }
}

}  // namespace
