#include "classes/progress/KeptProgress.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "classes/progress/SavedProgressFixture.h"
#include "platform/AtomicFile.h"

namespace {

using P = KVBPreferences;
using Dictionary = PlistValue::Dictionary;

// What a save holds against the copy's progress, key by key.
TEST(KeptProgress, ASaveKeepsTheProgressWhenNoPieceOfItIsLost) {
  const Dictionary copy = {
      {"WINS_0_0", PlistValue(3)},
      {"ATTEMPTS_0_0", PlistValue(5)},
      {"SCORE_0_0", PlistValue(4000)},
      {"STARS_0_0", PlistValue(3)},
      {"BLUE_STAR_0_0", PlistValue(true)},
      {"PREFS_HINT_USED_0_0", PlistValue(true)},
      {"UNLOCKED_0_1", PlistValue(3)},
      {"DRAWINGS_2", PlistValue(1)},
      {"UNLOCKED_SEASON_1", PlistValue(true)},
      {"PREFS_ROPES_CUT", PlistValue(40)},
      {"PREFS_SUPERPOWERS_COUNT", PlistValue(5)},
      {"SOUND_ON", PlistValue(true)},
  };
  const struct {
    const char* what;
    Dictionary changes;  // over the copy; a None value removes the key
    bool keeps;
  } cases[] = {
      {"the same", {}, true},
      {"more wins and a better score",
       {{"WINS_0_0", PlistValue(4)}, {"SCORE_0_0", PlistValue(4100)}},
       true},
      {"superpowers used, sound off",
       {{"PREFS_SUPERPOWERS_COUNT", PlistValue(0)}, {"SOUND_ON", PlistValue(false)}},
       true},
      {"a lock broken (3 becomes 1)", {{"UNLOCKED_0_1", PlistValue(1)}}, true},
      {"fewer stars with a better score (a cloud save)",
       {{"SCORE_0_0", PlistValue(4500)}, {"STARS_0_0", PlistValue(2)}},
       true},
      {"fewer wins", {{"WINS_0_0", PlistValue(0)}}, false},
      {"wins gone", {{"WINS_0_0", PlistValue()}}, false},
      {"fewer attempts", {{"ATTEMPTS_0_0", PlistValue(1)}}, false},
      {"a lower score", {{"SCORE_0_0", PlistValue(10)}}, false},
      {"fewer stars", {{"STARS_0_0", PlistValue(2)}}, false},
      {"the blue star lost", {{"BLUE_STAR_0_0", PlistValue(false)}}, false},
      {"a bought hint lost", {{"PREFS_HINT_USED_0_0", PlistValue()}}, false},
      {"a level locked again", {{"UNLOCKED_0_1", PlistValue(0)}}, false},
      {"a drawing locked again", {{"DRAWINGS_2", PlistValue(0)}}, false},
      {"a season locked again", {{"UNLOCKED_SEASON_1", PlistValue(false)}}, false},
      {"a counter lower", {{"PREFS_ROPES_CUT", PlistValue(0)}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Dictionary save = copy;
    for (const auto& [key, value] : c.changes) {
      if (value.isNone()) {
        save.erase(key);
      } else {
        save[key] = value;
      }
    }
    EXPECT_EQ(KeptProgress::keeps(copy, save), c.keeps);
  }
}

// The game's saved progress, on disk, through starts that went wrong.
class KeptProgressTest : public SavedProgressTest {
protected:
  std::string file() const { return deviceA.data.file("preferences.plist"); }
  std::string copy() const { return file() + ".last-good"; }

  // Three wins of the first level, saved as the game saves a win.
  void winThreeTimes() {
    launch(deviceA);
    for (int win = 1; win <= 3; ++win) {
      P::setWinsForPackLevel(win, 0, 0);
      Preferences::sharedSavePreferences();
    }
    leave();
  }

  // A start of the game on the device in a process of its own, which `end`
  // ends (it exits or kills the process).
  void startInAChildProcess(void (*end)()) {
    leave();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      end();
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
  }

  static int64_t winsIn(const std::string& path) {
    return UserDefaults(path).objectForKey("WINS_0_0").asInteger();
  }
};

// A damaged file, a start killed once the damaged file is moved aside, a
// missing file, and a start on a full disk: the next start has the three
// wins, and its saves leave them in both files.
TEST_F(KeptProgressTest, WinsSurviveAStartThatWentWrong) {
  const struct {
    const char* what;
    bool damaged;
    void (*start)();  // null: no start in between
  } cases[] = {
      {"damaged, the start killed after the move", true,
       [] {
         UserDefaults::standardUserDefaults();
         raise(SIGKILL);
       }},
      {"removed", false, nullptr},
      {"damaged, the start on a full disk", true,
       [] {
         signal(SIGXFSZ, SIG_IGN);
         const rlimit noRoom{16, 16};
         setrlimit(RLIMIT_FSIZE, &noRoom);
         Ref<KVBPreferences> game = create<KVBPreferences>();
         Preferences::sharedSavePreferences();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(deviceA.data.path());
    std::filesystem::create_directory(deviceA.data.path());
    winThreeTimes();
    ASSERT_EQ(winsIn(copy()), 3);
    if (c.damaged) {
      ASSERT_TRUE(AtomicFile::write(file(), "<plist><dict><key>WINS_0", 0600));
    } else {
      std::filesystem::remove(file());
    }
    if (c.start != nullptr) {
      enter(deviceA);
      startInAChildProcess(c.start);
    }
    launch(deviceA);
    EXPECT_EQ(P::getWinsForPackLevel(0, 0), 3);
    leave();
    EXPECT_EQ(winsIn(file()), 3);
    EXPECT_EQ(winsIn(copy()), 3);
  }
}

// A save that lost the wins (as a start from defaults would make) does not
// replace the last good copy, whose wins a later start finds again when
// the file is lost.
TEST_F(KeptProgressTest, ASaveThatLostTheWinsKeepsTheCopy) {
  winThreeTimes();
  launch(deviceA);
  P::setWinsForPackLevel(0, 0, 0);
  Preferences::sharedSavePreferences();
  EXPECT_EQ(winsIn(file()), 0);
  EXPECT_EQ(winsIn(copy()), 3);
  P::setWinsForPackLevel(4, 0, 0);
  Preferences::sharedSavePreferences();
  EXPECT_EQ(winsIn(copy()), 4) << "more than the copy held";
}

}  // namespace
