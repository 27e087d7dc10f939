// gulpo-replay and the game's --replay, the headless replays of a hint file:
// a recorded winning play of a shipped level replays to the win; a play that
// does not win, and a file that is no hint, say so in the exit status. Each
// run ends with a line of its result: how it ended, when, and the stars taken.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "../level/GameSceneFixture.h"
#include "classes/hints/LevelHint.h"
#include "classes/level/objects/Grab.h"
#include "support/GeneratedFolders.h"
#include "tillerkit/base/MathHelpers.h"

namespace {

#ifdef GULPO_REPLAY_BINARY
const std::string kTool = GULPO_REPLAY_BINARY;
#else
const std::string kTool;
#endif
#ifdef GULPO_BINARY
const std::string kGame = GULPO_BINARY;
#else
const std::string kGame;
#endif

struct ToolRun {
  int status = -1;
  std::string output;
};

ToolRun runCommand(const std::string& command) {
  ToolRun run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The first level's candy swings on its rope: cut then, it falls onto the
// creature.
constexpr float kCutTime = 1.15f;

ToolRun runTool(const std::string& args) { return runCommand("'" + kTool + "' " + args); }

// The game headless on the phone (where the hints are recorded) at the
// fixed step, its data in `dataDir`.
ToolRun runGame(const std::string& dataDir, const std::string& args) {
  return runCommand("env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null '" + kGame +
                    "' --device phone --data-dir '" + dataDir + "' --fixed-step " + args);
}

class ReplayToolTest : public GameSceneTest {
protected:
  void SetUp() override {
    if (kTool.empty() || kGame.empty()) GTEST_SKIP() << "built without the replay tool or game";
    launchScene();
  }

  // Plays the first shipped level, cutting its rope with a recorded stroke
  // `after` seconds in (none when negative), and writes the touches.
  std::string recordFirstLevel(float after) {
    std::ifstream file(generatedResourceFolder() + "/1_1.xml");
    std::stringstream text;
    text << file.rdbuf();
    root.pack = 0;
    root.level = 0;
    build(text.str());
    Ref<LevelHint> hint = create<LevelHint>(0, 0);
    while (scene->levelTime < (after < 0 ? 1 : after)) scene->update(0);
    if (after >= 0) {
      const auto& parts = at<Grab>(scene->bungees, 0)->zovi->parts;
      const Vector middle = vectSub(parts[parts.size() / 2]->pos, scene->camera->pos);
      int type = TOUCH_RECORD_BEGAN;
      for (float dx : {-40.0f, 0.0f, 40.0f}) {
        const Vector at{middle.x + dx, middle.y};
        hint->addTouch(TouchRecord::make(type, 0, scene->levelTime, 1, at).get());
        if (type == TOUCH_RECORD_BEGAN) scene->touchDown(at.x, at.y, 0);
        if (type == TOUCH_RECORD_MOVED) scene->touchMove(at.x, at.y, 0);
        type = TOUCH_RECORD_MOVED;
        scene->update(0);
      }
      hint->addTouch(TouchRecord::make(TOUCH_RECORD_ENDED, 0, scene->levelTime, 1, middle).get());
    }
    const std::string path = levelFiles.file(LevelHint::fileName(0, 0));
    EXPECT_TRUE(hint->saveTo(path, "", ""));
    return path;
  }
};

// The run's last line, without its line end.
std::string lastLine(const std::string& output) {
  std::string text = output;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  const size_t start = text.rfind('\n');
  return start == std::string::npos ? text : text.substr(start + 1);
}

// "won at frame F with S stars": the part before the frame number and the part after it.
void expectResult(const std::string& output, const std::string& before, const std::string& after) {
  const std::string line = lastLine(output);
  EXPECT_EQ(line.rfind(before, 0), 0u) << output;
  EXPECT_TRUE(line.ends_with(after)) << output;
  EXPECT_GT(line.size(), before.size() + after.size()) << output;
}

TEST_F(ReplayToolTest, ARecordedWinIsReplayedToTheWin) {
  const ToolRun won = runTool("1 1 '" + recordFirstLevel(kCutTime) + "'");
  EXPECT_EQ(won.status, 0) << won.output;
  EXPECT_NE(won.output.find("level 1-1: 1 gestures repeated\n"), std::string::npos) << won.output;
  expectResult(won.output, "won at frame ", " with 3 stars");
}

TEST_F(ReplayToolTest, APlayThatDoesNotWinOrABrokenFileFails) {
  const ToolRun idle = runTool("--seconds 3 1 1 '" + recordFirstLevel(-1) + "'");
  EXPECT_EQ(idle.status, 1) << idle.output;
  EXPECT_EQ(lastLine(idle.output), "not won with 0 stars") << idle.output;
  const std::string broken = levelFiles.file("broken.dat");
  std::ofstream(broken) << "bplist00 and nothing more";
  EXPECT_EQ(runTool("1 1 '" + broken + "'").status, 2);
  EXPECT_EQ(runTool("1 99 '" + recordFirstLevel(kCutTime) + "'").status, 2) << "no such level";
  EXPECT_EQ(runTool("1 1").status, 2);
  EXPECT_EQ(runTool("--idle 1 1 '" + broken + "'").status, 2) << "no file with --idle";
}

// Nobody touches the level: it is not won, and the stars the waiting player
// saw taken are told.
TEST_F(ReplayToolTest, AnIdleRunPlaysNoGesture) {
  const ToolRun idle = runTool("--idle --device retina --seconds 30 1 1");
  EXPECT_EQ(idle.status, 1) << idle.output;
  EXPECT_NE(idle.output.find("level 1-1: idle\n"), std::string::npos) << idle.output;
  EXPECT_EQ(lastLine(idle.output), "not won with 0 stars") << idle.output;
}

// The game itself plays the file on its level screen, from the menu's
// opening of the level on.
TEST_F(ReplayToolTest, TheGameReplaysAHintFileInItsLevel) {
  const std::string data = levelFiles.file("data");
  const ToolRun won = runGame(data, "--level 1 1 --replay '" + recordFirstLevel(kCutTime) + "'");
  EXPECT_EQ(won.status, 0) << won.output;
  EXPECT_NE(won.output.find("level 1-1: 1 gestures repeated\n"), std::string::npos) << won.output;
  expectResult(won.output, "won at frame ", " with 3 stars");
  const ToolRun idle =
      runGame(data, "--frames 900 --level 1 1 --replay '" + recordFirstLevel(-1) + "'");
  EXPECT_EQ(idle.status, 1) << idle.output;
  EXPECT_NE(idle.output.find("level 1-1: 0 gestures repeated\n"), std::string::npos) << idle.output;
  EXPECT_EQ(lastLine(idle.output), "not won with 0 stars") << idle.output;
  EXPECT_EQ(
      runGame(data, "--frames 5 --level 1 1 --replay '" + recordFirstLevel(kCutTime) + "'").status,
      1)
      << "stopped before the level";
  const std::string broken = levelFiles.file("broken.dat");
  std::ofstream(broken) << "bplist00 and nothing more";
  const ToolRun refused = runGame(data, "--level 1 1 --replay '" + broken + "'");
  EXPECT_EQ(refused.status, 2);
  // The refusal says why.
  const std::string refusal = broken + " is not a readable hint file: ";
  const size_t said = refused.output.find(refusal);
  ASSERT_NE(said, std::string::npos) << refused.output;
  EXPECT_NE(refused.output[said + refusal.size()], '\n') << refused.output;
  const ToolRun missing = runGame(data, "--level 1 1 --replay '" + broken + ".none'");
  EXPECT_NE(missing.output.find("there is no file " + broken + ".none"), std::string::npos)
      << missing.output;
  EXPECT_EQ(runGame(data, "--replay '" + broken + "'").status, 2) << "no level to play in";
}

// The win reaches the disk before the game reports it: the game killed the
// moment it prints "won" keeps the level won, with its stars, on the next
// start.
TEST_F(ReplayToolTest, AWinIsSavedBeforeItIsReported) {
  const std::string data = levelFiles.file("killed");
  const std::string hint = recordFirstLevel(kCutTime);
  std::vector<std::string> args = {kGame, "--device",     "phone",   "--data-dir",
                                   data,  "--fixed-step", "--level", "1",
                                   "1",   "--replay",     hint};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("ALSOFT_DRIVERS", "null", 1);
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, kGame.c_str(), &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  FILE* output = fdopen(out[0], "r");
  std::string said;
  char line[256];
  while (std::fgets(line, sizeof line, output) != nullptr) {
    said += line;
    if (said.find("\nwon at frame") != std::string::npos) break;
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  std::fclose(output);
  ASSERT_NE(said.find("\nwon at frame"), std::string::npos) << said;
  std::ifstream saved(data + "/preferences.plist");
  std::stringstream text;
  text << saved.rdbuf();
  const auto value = [&](const std::string& key) {
    const size_t at = text.str().find("<key>" + key + "</key>");
    if (at == std::string::npos) return -1;
    const size_t open = text.str().find("<integer>", at);
    return open == std::string::npos ? -1 : std::atoi(text.str().c_str() + open + 9);
  };
  EXPECT_EQ(value("WINS_0_0"), 1);
  EXPECT_GE(value("STARS_0_0"), 1);
  EXPECT_EQ(value("UNLOCKED_0_1"), 1) << "the next level is open";
}

}  // namespace
