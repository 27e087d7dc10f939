// A box's levels are put back in order of rising difficulty by their
// recorded metrics, the teaching levels first.

#include "BoxOrder.h"

#include <gtest/gtest.h>

namespace {

LevelMetrics metrics(int length, float window, float random) {
  LevelMetrics m;
  m.length = length;
  m.window = window;
  m.randomShare = random;
  return m;
}

TEST(BoxOrder, TheTeachingLevelsComeFirstThenTheOthersByRisingDifficulty) {
  const std::map<int, LevelMetrics> box = {
      {1, metrics(2, 0.2f, 0.1f)},  // teaching, harder than 2
      {2, metrics(1, 0.5f, 0.3f)}, {3, metrics(1, 0.3f, 0.3f)},
      {4, metrics(3, 0.2f, 0.0f)},  // regenerated: the hardest, not fourth
      {5, metrics(1, 0.5f, 0.2f)}, {6, metrics(1, 0.5f, 0.2f)},  // a tie keeps its order
      {7, metrics(2, 0.1f, 0.0f)},
  };
  EXPECT_EQ(BoxOrder::order(box, 3), (std::vector<int>{2, 3, 1, 5, 6, 7, 4}));
  EXPECT_EQ(BoxOrder::order(box, 0), (std::vector<int>{2, 5, 6, 3, 1, 7, 4}))
      << "a box without teaching levels is ordered whole";
  EXPECT_EQ(BoxOrder::order({}, 3), std::vector<int>{});
}

TEST(BoxOrder, ALevelKeepsItsPlaceWhileItsDifficultyStaysBetweenItsNeighbours) {
  // Difficulties: teaching levels 1: 5.1, 2: 4.7, 3: 2.8 (in order 3, 2, 1); then 4: 3.8,
  // 5: 4.8, 6: 5.8.
  const std::map<int, LevelMetrics> box = {
      {1, metrics(2, 0.25f, 0.45f)}, {2, metrics(1, 0.2f, 0.4f)}, {3, metrics(1, 0.5f, 0.6f)},
      {4, metrics(2, 0.5f, 0.6f)},   {5, metrics(3, 0.5f, 0.6f)}, {6, metrics(3, 0.25f, 0.6f)},
  };
  struct Case {
    int level;
    LevelMetrics changed;
    bool keeps;
  };
  const Case cases[] = {
      {5, metrics(2, 0.2f, 0.6f), true},    // 5.3: still between 4 and 6
      {5, metrics(3, 0.25f, 0.6f), true},   // 5.8: ties with 6, stays before it
      {5, metrics(3, 0.2f, 0.6f), false},   // 6.3: passes 6
      {5, metrics(2, 0.5f, 0.6f), true},    // 3.8: ties with 4, stays after it
      {5, metrics(1, 0.5f, 0.6f), false},   // 2.8: passes 4
      {6, metrics(2, 0.05f, 0.0f), true},   // 7.0: the last may grow harder
      {4, metrics(1, 0.5f, 0.9f), true},    // 2.2: the first after the teaching levels stays so
      {2, metrics(2, 0.25f, 0.5f), true},   // 5.0: still before teaching level 1
      {2, metrics(2, 0.2f, 0.45f), false},  // 5.6: passes it
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BoxOrder::keepsPlace(box, 3, c.level, c.changed), c.keeps)
        << c.level << " " << c.changed.text();
  }
}

TEST(BoxOrder, AMetricsLineReadsAsTheToolWritesIt) {
  LevelMetrics written = metrics(3, 0.144f, 0.12f);
  written.frames = 388;
  const std::optional<LevelMetrics> read = BoxOrder::parseMetrics(written.text());
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->length, 3);
  EXPECT_FLOAT_EQ(read->window, 0.144f);
  EXPECT_FLOAT_EQ(read->randomShare, 0.12f);
  EXPECT_EQ(read->frames, 388);
  EXPECT_TRUE(BoxOrder::parseMetrics(written.text() + " seed=7567").has_value());
  EXPECT_FALSE(BoxOrder::parseMetrics("length=3 window=").has_value());
  EXPECT_FALSE(BoxOrder::parseMetrics("").has_value());
}

}  // namespace
