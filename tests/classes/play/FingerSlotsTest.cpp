#include "classes/play/FingerSlots.h"

#include <gtest/gtest.h>

// Touches take the first free index; an ending touch gives its index back,
// one that held none counts as finger 0; a set that does not fit takes
// nothing.
TEST(FingerSlots, TouchesTakeAndGiveBackIndexes) {
  FingerSlots slots;
  EXPECT_EQ(slots.takeAll({40, 41}), (std::vector<int>{0, 1}));
  EXPECT_EQ(slots.release(40), 0);
  EXPECT_EQ(slots.takeAll({42}), (std::vector<int>{0}));
  EXPECT_EQ(slots.findAll({41, 42}), (std::vector<int>{1, 0}));
  EXPECT_EQ(slots.findAll({41, 99}), std::nullopt);
  EXPECT_EQ(slots.release(99), 0);
  EXPECT_EQ(slots.takenCount(), 2);
  EXPECT_EQ(slots.takeAll({1, 2, 3, 4}), std::nullopt);
  EXPECT_EQ(slots.takenCount(), 2);
  EXPECT_EQ(slots.takeAll({1, 2, 3}), (std::vector<int>{2, 3, 4}));
  slots.clear();
  EXPECT_EQ(slots.takenCount(), 0);
  EXPECT_FALSE(slots.holder(5).has_value());
}
