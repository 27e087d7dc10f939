// The first box's levels are won by their intended cuts (the level tool's
// recorded solutions, content/levels/solutions/1.txt, at their frames of
// 16 ms, the first step after the level is built being frame 0), and not
// without them.

#include <fstream>
#include <sstream>

#include "GameSceneFixture.h"
#include "classes/level/objects/Grab.h"
#include "support/GeneratedFolders.h"
#include "tillerkit/base/MathHelpers.h"

namespace {

// A cut at a frame of the rope of a hook (its index in the level's hooks),
// across the middle of the rope.
struct Cut {
  int frame;
  int hook;
};

struct Solution {
  int level;
  std::vector<Cut> cuts;
};

const std::vector<Solution> kSolutions = {
    {1, {{119, 0}}},
    {2, {{170, 0}}},
    {3, {{104, 1}, {226, 0}}},
    {4, {{51, 1}, {171, 0}}},
    {5, {{42, 1}, {145, 0}}},
    {6, {{47, 0}, {170, 1}}},
    {7, {{34, 1}, {134, 0}}},
    {8, {{39, 1}, {156, 0}}},
    {9, {{35, 0}, {148, 1}}},
    {10, {{40, 1}, {156, 0}}},
    {11, {{114, 1}, {219, 0}}},
    {12, {{36, 0}, {132, 1}}},
    {13, {{29, 1}, {123, 0}}},
    {14, {{38, 1}, {157, 0}}},
    {15, {{9, 1}, {102, 0}}},
    {16, {{30, 0}, {134, 1}}},
    {17, {{24, 1}, {131, 0}}},
    {18, {{40, 0}, {206, 1}}},
    {19, {{19, 0}, {132, 1}}},
    {20, {{8, 1}, {183, 0}}},
    {21, {{7, 0}, {119, 1}}},
    {22, {{1, 1}, {114, 0}}},
    {23, {{27, 0}, {104, 1}}},
    {24, {{12, 0}, {102, 1}}},
    {25, {{116, 0}, {189, 1}}},
};

// How far to either side of a rope a finger's stroke reaches, in units.
constexpr float kFingerReach = 16;
// The random numbers a level draws (its objects' looks and wobbles) start
// from the seed the level tool plays it with.
constexpr uint32_t kPlaySeed = 7;
// Frames the level is played after the last cut: 6 s.
constexpr int kAfterLastCut = 375;

std::string shippedLevel(int level) {
  std::ifstream file(generatedResourceFolder() + "/1_" + std::to_string(level) + ".xml");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class BoxOneSolutionsTest : public GameSceneTest {
protected:
  void SetUp() override { launchScene(); }

  // Whether a stroke crosses another whole rope than the hook's.
  bool crossesOtherRope(int hook, Vector from, Vector to) {
    for (int i = 0; i < scene->bungees->count(); ++i) {
      const Grab* other = at<Grab>(scene->bungees, i);
      if (i == hook || other == nullptr || !other->zovi || other->zovi->cut != -1) continue;
      if (other->zovi->segmentCrossedBy(from, to) >= 0) return true;
    }
    return false;
  }
  // A finger's stroke across the hook's rope (16 units to either side), as
  // the level tool cuts it: across its middle segment, or the segment
  // nearest it where the stroke crosses no other rope (where every one
  // does, the middle's stroke cuts them all).
  void cutMiddle(int hook) {
    Grab* grab = at<Grab>(scene->bungees, hook);
    ASSERT_NE(grab, nullptr);
    if (!grab->zovi || grab->zovi->cut != -1) return;
    const auto& parts = grab->zovi->parts;
    const auto across = [&parts](size_t segment, float reach) {
      const Vector a = parts[segment]->pos;
      const Vector b = parts[segment + 1]->pos;
      const Vector centre = vectMult(vectAdd(a, b), 0.5f);
      Vector side{-(b.y - a.y), b.x - a.x};
      const float length = vectLength(side);
      side = length > 0 ? vectMult(side, reach / length) : Vector{reach, 0};
      return std::pair{vectSub(centre, side), vectAdd(centre, side)};
    };
    const size_t middle = std::max<size_t>(parts.size() / 2, 1) - 1;
    size_t chosen = middle;
    for (size_t step = 0; step < parts.size() && chosen == middle; ++step) {
      const size_t below = middle >= step ? middle - step : parts.size();
      for (const size_t segment : {below, middle + step}) {
        if (segment + 1 >= parts.size()) continue;
        const auto [from, to] = across(segment, kFingerReach);
        if (crossesOtherRope(hook, from, to)) continue;
        chosen = segment;
        step = parts.size();
        break;
      }
    }
    const auto [from, to] = across(chosen, kFingerReach);
    scene->cutWithLine(from, to);
  }
  // Plays the level with the cuts; answers whether the creature ate the candy.
  bool play(int level, const std::vector<Cut>& cuts) {
    root.level = level - 1;
    Random::shared().seed(kPlaySeed);
    build(shippedLevel(level));
    const int end = (cuts.empty() ? 0 : cuts.back().frame) + kAfterLastCut;
    size_t next = 0;
    // Counted in frames: summed steps of 16 ms round below a cut's time.
    for (int frame = 0; frame < end; ++frame) {
      while (next < cuts.size() && frame >= cuts[next].frame) cutMiddle(cuts[next++].hook);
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
