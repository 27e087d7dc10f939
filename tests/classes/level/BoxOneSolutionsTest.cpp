// The first box's levels are won by their intended cuts (the level tool's
// recorded solutions, content/levels/solutions/1.txt, at their frames of
// 16 ms), and not without them.

#include <fstream>
#include <sstream>

#include "GameSceneFixture.h"
#include "classes/level/objects/Grab.h"
#include "support/GeneratedFolders.h"
#include "tillerkit/base/MathHelpers.h"

namespace {

// A cut at a time (seconds of level time) of the rope of a hook (its index
// in the level's hooks), across the middle of the rope.
struct Cut {
  float time;
  int hook;
};

struct Solution {
  int level;
  std::vector<Cut> cuts;
};

const std::vector<Solution> kSolutions = {
    {1, {{0.104f, 0}}},
    {2, {{0.168f, 0}}},
    {3, {{1.176f, 0}, {3.56f, 1}}},
    {4, {{0.104f, 0}}},
    {5, {{0.168f, 0}}},
    {6, {{0.072f, 0}}},
    {7, {{2.04f, 1}}},
    {8, {{0.392f, 0}}},
    {9, {{1.992f, 0}}},
    {10, {{0.92f, 0}, {2.76f, 1}}},
    {11, {{0.344f, 0}}},
    {12, {{0.232f, 1}, {1.832f, 0}}},
    {13, {{0.952f, 0}, {2.664f, 1}}},
    {14, {{0.664f, 1}, {1.496f, 0}}},
    {15, {{0.2f, 0}}},
    {16, {{0.968f, 0}, {1.864f, 1}}},
    {17, {{0.456f, 0}, {1.864f, 1}}},
    {18, {{0.456f, 1}, {1.96f, 0}}},
    {19, {{0.552f, 1}, {2.472f, 0}}},
    {20, {{0.04f, 0}, {1.72f, 1}}},
    {21, {{0.856f, 0}, {0.968f, 1}}},
    {22, {{0.408f, 1}, {1.464f, 0}}},
    {23, {{0.344f, 0}, {1.944f, 1}}},
    {24, {{0.632f, 0}, {1.24f, 1}}},
    {25, {{0.456f, 2}, {1.448f, 1}, {3.096f, 0}}},
};

// Seconds the level is played after the last cut.
constexpr float kAfterLastCut = 6;

std::string shippedLevel(int level) {
  std::ifstream file(generatedResourceFolder() + "/1_" + std::to_string(level) + ".xml");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class BoxOneSolutionsTest : public GameSceneTest {
protected:
  void SetUp() override { launchScene(); }

  // A short stroke across the middle segment of the hook's rope.
  void cutMiddle(int hook) {
    Grab* grab = at<Grab>(scene->bungees, hook);
    ASSERT_NE(grab, nullptr);
    if (!grab->zovi || grab->zovi->cut != -1) return;
    const auto& parts = grab->zovi->parts;
    const size_t middle = parts.size() / 2 - 1;
    const Vector a = parts[middle]->pos;
    const Vector b = parts[middle + 1]->pos;
    const Vector centre = vectMult(vectAdd(a, b), 0.5f);
    Vector across{-(b.y - a.y), b.x - a.x};
    const float length = vectLength(across);
    across = length > 0 ? vectMult(across, 2 / length) : Vector{2, 0};
    scene->cutWithLine(vectSub(centre, across), vectAdd(centre, across));
  }

  // Plays the level with the cuts; answers whether the creature ate the candy.
  bool play(int level, const std::vector<Cut>& cuts) {
    root.level = level - 1;
    build(shippedLevel(level));
    const float end = (cuts.empty() ? 0 : cuts.back().time) + kAfterLastCut;
    size_t next = 0;
    while (scene->levelTime < end) {
      while (next < cuts.size() && scene->levelTime >= cuts[next].time)
        cutMiddle(cuts[next++].hook);
      scene->update(0);
    }
    return delegate.won == 1 && delegate.lost == 0;
  }
};

TEST_F(BoxOneSolutionsTest, EveryLevelIsWonByItsCutsAndOnlyWithThem) {
  for (const Solution& solution : kSolutions) {
    delegate = RecordingSceneDelegate{};
    EXPECT_TRUE(play(solution.level, solution.cuts)) << "level 1-" << solution.level;
    delegate = RecordingSceneDelegate{};
    EXPECT_FALSE(play(solution.level, {})) << "level 1-" << solution.level << " without cuts";
  }
}

}  // namespace
