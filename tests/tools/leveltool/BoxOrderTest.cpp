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
