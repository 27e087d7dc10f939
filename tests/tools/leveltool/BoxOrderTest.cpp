// A box's puzzle levels are put back in order of rising difficulty by their
// recorded metrics, after the teaching levels, which keep their order.

#include "BoxOrder.h"

#include <gtest/gtest.h>

namespace {

// A level that asks no precision and that a quarter of random players win:
// as difficult as its actions and half its decoys.
LevelMetrics metrics(int length, int decoys = 0) {
  LevelMetrics m;
  m.length = length;
  m.decoys = decoys;
  m.window = 0.5f;
  m.randomShare = 0.25f;
  return m;
}

TEST(LevelMetrics, DifficultyGrowsWithWhatAPlayerMustFindAndHowPreciselyAndReadsBack) {
  EXPECT_FLOAT_EQ(metrics(2).difficulty(), 2);
  EXPECT_FLOAT_EQ(metrics(2, 2).difficulty(), 3) << "two objects that lead nowhere";
  LevelMetrics ordered = metrics(2);
  ordered.order = 1;
  EXPECT_FLOAT_EQ(ordered.difficulty(), 3) << "two actions that must come in order";
  LevelMetrics precise = metrics(2);
  precise.window = 0.125f;
  EXPECT_FLOAT_EQ(precise.difficulty(), 4) << "a window of two halvings below half a second";
  LevelMetrics rare = metrics(2);
  rare.randomShare = 0.0625f;
  EXPECT_FLOAT_EQ(rare.difficulty(), 3) << "two halvings of the random share: half a step each";
  rare.randomShare = 0;
  EXPECT_FLOAT_EQ(rare.difficulty(), 4.5f) << "no random win counts as a few halvings, no more";
  LevelMetrics written = precise;
  written.frames = 388;
  const std::optional<LevelMetrics> read = LevelMetrics::parse(written.text() + " seed=7567");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->text(), written.text());
  EXPECT_FALSE(LevelMetrics::parse("length=3 window=").has_value());
  EXPECT_FALSE(LevelMetrics::parse("").has_value());
}

TEST(BoxOrder, TheTeachingLevelsComeFirstAsTheyAreThenTheOthersByRisingDifficulty) {
  const std::map<int, LevelMetrics> box = {
      {1, metrics(3)},  // teaching, harder than 2: teaches first all the same
      {2, metrics(1)}, {3, metrics(2)}, {4, metrics(5)},  // solved again: the hardest, not fourth
      {5, metrics(2)}, {6, metrics(2)},                   // a tie keeps its order
      {7, metrics(4)},
  };
  EXPECT_EQ(BoxOrder::order(box, 3), (std::vector<int>{1, 2, 3, 5, 6, 7, 4}));
  EXPECT_EQ(BoxOrder::order(box, 0), (std::vector<int>{2, 3, 5, 6, 1, 7, 4}))
      << "a box without teaching levels is ordered whole";
  EXPECT_EQ(BoxOrder::order({}, 3), std::vector<int>{});
}

TEST(BoxOrder, ALevelKeepsItsPlaceWhileItsDifficultyStaysBetweenItsNeighbours) {
  const std::map<int, LevelMetrics> box = {
      {1, metrics(3)}, {2, metrics(2)}, {3, metrics(1)},
      {4, metrics(2)}, {5, metrics(3)}, {6, metrics(4)},
  };
  struct Case {
    int level;
    LevelMetrics changed;
    bool keeps;
  };
  const Case cases[] = {
      {5, metrics(3, 1), true},   // 3.5: still between 4 and 6
      {5, metrics(4), true},      // ties with 6, stays before it
      {5, metrics(4, 1), false},  // passes 6
      {5, metrics(2), true},      // ties with 4, stays after it
      {5, metrics(1), false},     // passes 4
      {6, metrics(9), true},      // the last may grow harder
      {4, metrics(1), true},      // the first after the teaching levels stays so
      {2, metrics(9), true},      // a teaching level keeps its place whatever it measures
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BoxOrder::keepsPlace(box, 3, c.level, c.changed), c.keeps)
        << c.level << " " << c.changed.text();
  }
}

}  // namespace
