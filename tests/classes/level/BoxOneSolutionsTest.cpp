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
    {1, {{1.072f, 0}}},
    {2, {{1.952f, 0}}},
    {3, {{1.632f, 0}, {3.616f, 1}}},
    {4, {{0.56f, 0}, {2.432f, 1}}},
    {5, {{0.544f, 1}, {2.144f, 0}}},
    {6, {{0.624f, 1}, {2.496f, 0}}},
    {7, {{0.752f, 1}, {1.424f, 0}}},
    {8, {{0.64f, 1}, {2.496f, 0}}},
    {9, {{0.464f, 1}, {1.968f, 0}}},
    {10, {{0.32f, 1}, {0.736f, 0}}},
    {11, {{0.448f, 0}, {2.08f, 1}}},
    {12, {{0.976f, 0}, {1.872f, 1}}},
    {13, {{0.48f, 0}, {1.04f, 1}}},
    {14, {{0.112f, 0}, {0.896f, 1}}},
    {15, {{0.048f, 0}, {1.456f, 1}}},
    {16, {{0.112f, 1}, {2.896f, 0}}},
    {17, {{0.112f, 1}, {1.728f, 0}}},
    {18, {{0.512f, 1}, {1.648f, 0}}},
    {19, {{0.736f, 1}, {2.784f, 0}}},
    {20, {{0.176f, 1}, {1.296f, 0}}},
    {21, {{0.256f, 0}, {1.952f, 1}}},
    {22, {{0.272f, 1}, {0.944f, 0}}},
    {23, {{0.864f, 1}, {2.48f, 0}}},
    {24, {{0.256f, 0}, {0.448f, 1}}},
    {25, {{0.08f, 0}, {1.984f, 1}}},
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
