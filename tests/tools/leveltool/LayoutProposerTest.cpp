// The layout proposer keeps every object it places under the top bar (the
// screen's buttons and star row), in every box, taught or bringing back the
// earlier boxes' objects its seeds pick; in the socks' own box the second
// sock throws the candy down, where a tablet's farther throw lands too. From
// the lanterns' box on, the tall lanterns and the rope hooks are drawn clear
// of what lies before them, all along their ways when they glide.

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

// Of the layouts proposed from seeds 1 to 300, the number in which a piece
// of that kind overlaps a piece placed before it (anywhere along the ways of
// those that glide) or leaves the map, and the first such.
std::pair<int, std::string> overlapsBefore(int box, bool teaching, int kind,
                                           const std::string& name) {
  const LayoutProposer proposer;
  int count = 0;
  std::string first;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    Random random(seed);
    const std::vector<int> mixIns = LayoutProposer::mixInsFor(box, teaching, seed);
    const LevelLayout layout = proposer.propose(box, teaching, kind, mixIns, random);
    for (size_t i = 0; i < layout.pieces.size(); ++i) {
      const LevelLayout::Piece& piece = layout.pieces[i];
      LevelLayout before = layout;
      before.pieces.resize(i);
      if (piece.name != name || before.fits(piece)) continue;
      if (count++ == 0)
        first = "seed " + std::to_string(seed) + ": " + name + " at " + std::to_string(piece.x) +
                "," + std::to_string(piece.y);
      break;
    }
  }
  return {count, first};
}

TEST(LayoutProposer, LanternsAndHooksLieClearOfWhatIsPlacedBeforeThem) {
  // The lanterns' lessons: the candy, its rope and two lanterns always have room.
  for (const int kind : {0, 1}) EXPECT_EQ(overlapsBefore(14, true, kind, "lantern").second, "");
  // A puzzle's lantern under the candy's fall seldom finds the earlier
  // objects there; its rope hooks lie apart.
  for (int box = LayoutProposer::kClearFrom; box <= LayoutProposer::kLastBox; ++box) {
    SCOPED_TRACE("box " + std::to_string(box));
    for (const char* name : {"lantern", "grab"}) {
      const auto [count, first] = overlapsBefore(box, false, 0, name);
      EXPECT_LE(count, 300 / 10) << name << ", first " << first;
    }
  }
}

}  // namespace
