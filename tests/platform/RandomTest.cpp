/*
 * Checks that equal seeds give equal choices, whether set by the constructor or by seed(), and
 * that results keep to their ranges.
 */
#include "platform/Random.h"

#include <gtest/gtest.h>

namespace {

TEST(Random, TheSameSeedGivesTheSameChoices) {
  Random a(42), b(7);
  b.seed(42);
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(a.nextInt(1000), b.nextInt(1000));
  }
}

TEST(Random, ResultsStayInTheirRanges) {
  Random r(1);
  bool sawLo = false, sawHi = false;
  for (int i = 0; i < 2000; ++i) {
    int v = r.rangeInt(-2, 2);
    ASSERT_GE(v, -2);
    ASSERT_LE(v, 2);
    sawLo |= v == -2;
    sawHi |= v == 2;
    float f = r.rangeFloat(1.0f, 3.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LT(f, 3.0f);
  }
  EXPECT_TRUE(sawLo && sawHi) << "both ends are reachable";
  // Empty ranges still answer: a bound of 0 gives 0, and reversed ends give the first.
  EXPECT_EQ(r.nextInt(0), 0);
  EXPECT_EQ(r.rangeInt(5, 4), 5);
}

}  // namespace
