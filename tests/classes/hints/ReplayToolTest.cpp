// gulpo-replay and the game's --replay, the headless replays of a hint file:
// a recorded winning play of a shipped level replays to the win; a play that
// does not win, and a file that is no hint, say so in the exit status.

#include <sys/wait.h>

#include <cstdio>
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

TEST_F(ReplayToolTest, ARecordedWinIsReplayedToTheWin) {
  const ToolRun won = runTool("1 1 '" + recordFirstLevel(kCutTime) + "'");
  EXPECT_EQ(won.status, 0) << won.output;
  EXPECT_NE(won.output.find("level 1-1 won at frame"), std::string::npos) << won.output;
  EXPECT_NE(won.output.find("(1 gestures repeated)"), std::string::npos) << won.output;
}

TEST_F(ReplayToolTest, APlayThatDoesNotWinOrABrokenFileFails) {
  const ToolRun idle = runTool("--seconds 3 1 1 '" + recordFirstLevel(-1) + "'");
  EXPECT_EQ(idle.status, 1) << idle.output;
  EXPECT_NE(idle.output.find("not won at frame 187"), std::string::npos) << idle.output;
  const std::string broken = levelFiles.file("broken.dat");
  std::ofstream(broken) << "bplist00 and nothing more";
  EXPECT_EQ(runTool("1 1 '" + broken + "'").status, 2);
  EXPECT_EQ(runTool("1 99 '" + recordFirstLevel(kCutTime) + "'").status, 2) << "no such level";
  EXPECT_EQ(runTool("1 1").status, 2);
}

// The game itself plays the file on its level screen, from the menu's
// opening of the level on.
TEST_F(ReplayToolTest, TheGameReplaysAHintFileInItsLevel) {
  const std::string data = levelFiles.file("data");
  const ToolRun won = runGame(data, "--level 1 1 --replay '" + recordFirstLevel(kCutTime) + "'");
  EXPECT_EQ(won.status, 0) << won.output;
  EXPECT_NE(won.output.find("level 1-1 won at frame"), std::string::npos) << won.output;
  EXPECT_NE(won.output.find("(1 gestures repeated)"), std::string::npos) << won.output;
  const ToolRun idle =
      runGame(data, "--frames 900 --level 1 1 --replay '" + recordFirstLevel(-1) + "'");
  EXPECT_EQ(idle.status, 1) << idle.output;
  EXPECT_NE(idle.output.find("level 1-1 not won at frame"), std::string::npos) << idle.output;
  EXPECT_EQ(
      runGame(data, "--frames 5 --level 1 1 --replay '" + recordFirstLevel(kCutTime) + "'").status,
      1)
      << "stopped before the level";
  const std::string broken = levelFiles.file("broken.dat");
  std::ofstream(broken) << "bplist00 and nothing more";
  EXPECT_EQ(runGame(data, "--level 1 1 --replay '" + broken + "'").status, 2);
  EXPECT_EQ(runGame(data, "--replay '" + broken + "'").status, 2) << "no level to play in";
}

}  // namespace
