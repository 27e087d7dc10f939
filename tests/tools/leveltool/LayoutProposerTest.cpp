// The layout proposer keeps every object it places under the top bar (the
// screen's buttons and star row), in every box, taught or bringing back the
// earlier boxes' objects its seeds pick; in the socks' own box the second
// sock throws the candy down, where a tablet's farther throw lands too.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "LayoutProposer.h"

namespace {

// The first object of the layouts proposed from these seeds that lies in the
// top bar, or "" when none does.
std::string firstInTheBar(int box, bool teaching, int kind) {
  const LayoutProposer proposer;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    Random random(seed);
    const std::vector<int> mixIns = LayoutProposer::mixInsFor(box, teaching, seed);
    for (const LevelLayout::Piece& piece :
         proposer.propose(box, teaching, kind, mixIns, random).pieces) {
      if (piece.y < LevelLayout::kTopBar) {
        return "seed " + std::to_string(seed) + ": " + piece.name + " at " +
               std::to_string(piece.x) + "," + std::to_string(piece.y);
      }
    }
  }
  return "";
}

TEST(LayoutProposer, EveryObjectLiesUnderTheTopBar) {
  for (int box = 1; box <= LayoutProposer::kLastBox; ++box) {
    SCOPED_TRACE("box " + std::to_string(box));
    EXPECT_EQ(firstInTheBar(box, false, 0), "");
    for (int kind = 0; kind < LayoutProposer::teachingKinds(box); ++kind) {
      EXPECT_EQ(firstInTheBar(box, true, kind), "") << "teaching kind " << kind;
    }
  }
}

// The angles of the throwing socks (the second of a pair) proposed from these seeds.
std::vector<int> throwAngles(int box, bool teaching) {
  const LayoutProposer proposer;
  std::vector<int> angles;
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    Random random(seed);
    const std::vector<int> mixIns = LayoutProposer::mixInsFor(box, teaching, seed);
    int socks = 0;
    for (const LevelLayout::Piece& piece :
         proposer.propose(box, teaching, 0, mixIns, random).pieces) {
      if (piece.name == "sock" && ++socks == 2)
        angles.push_back(std::stoi(piece.attribute("angle")));
    }
  }
  return angles;
}

TEST(LayoutProposer, TheSocksOwnBoxThrowsDownwards) {
  const std::vector<int> taught = throwAngles(4, true);
  ASSERT_FALSE(taught.empty());
  for (const int angle : taught) EXPECT_EQ(angle, 90) << "straight down";
  const std::vector<int> puzzles = throwAngles(4, false);
  ASSERT_FALSE(puzzles.empty());
  for (const int angle : puzzles) EXPECT_NEAR(angle, 90, 20);
  // Later boxes throw sideways too.
  const std::vector<int> later = throwAngles(17, false);
  EXPECT_TRUE(std::any_of(later.begin(), later.end(), [](int a) { return std::abs(a - 90) > 20; }));
}

}  // namespace
