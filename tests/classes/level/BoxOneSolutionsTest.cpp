// The first box's levels are won by their intended cuts, and not without them.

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
    {1, {{1.15f, 0}}},
    {2, {{0.5f, 0}, {0.5f, 1}}},
    {3, {{1.31f, 0}}},
    {4, {{0.3f, 1}, {1.66f, 0}}},
    {5, {{0.3f, 2}, {0.35f, 1}, {1.57f, 0}}},
    {6, {{0.5f, 0}, {2.15f, 1}}},
    {7, {{0.4f, 0}, {1.92f, 1}}},
    {8, {{0.3f, 1}, {1.63f, 0}}},
    {9, {{0.5f, 0}, {0.5f, 1}}},
    {10, {{1.25f, 0}}},
    {11, {{1.22f, 0}}},
    {12, {{0.3f, 1}, {1.5f, 0}}},
    {13, {{1.22f, 0}, {3.3f, 1}}},
    {14, {{0.3f, 0}, {1.76f, 1}}},
    {15, {{0.4f, 0}, {1.98f, 1}}},
    {16, {{4.0f, 0}, {6.53f, 1}}},
    {17, {{1.02f, 0}}},
    {18, {{1.5f, 0}, {3.84f, 1}}},
    {19, {{0.4f, 0}, {3.0f, 1}, {5.4f, 2}}},
    {20, {{0.3f, 0}, {1.58f, 1}, {5.31f, 2}}},
    {21, {{0.3f, 0}, {2.88f, 1}, {4.15f, 2}}},
    {22, {{0.3f, 1}, {0.35f, 2}, {3.0f, 0}, {5.3f, 3}}},
    {23, {{0.3f, 0}, {0.3f, 1}, {1.5f, 2}, {3.0f, 3}, {5.4f, 4}}},
    {24, {{0.3f, 1}, {1.42f, 0}, {4.11f, 2}, {5.31f, 3}}},
    {25, {{0.3f, 1}, {0.3f, 0}, {0.8f, 2}, {4.54f, 3}}},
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
