// The layout proposer keeps every object it places under the top bar (the
// screen's buttons and star row), in every box, taught or bringing back the
// earlier boxes' objects its seeds pick.

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
