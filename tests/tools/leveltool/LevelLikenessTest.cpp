// Two levels are alike when the same objects stand in nearly the same
// places round their middles, one of them maybe mirrored: the same puzzle
// again. Signs and words do not count.

#include "LevelLikeness.h"

#include <gtest/gtest.h>

namespace {

LevelLayout layoutOf(const std::vector<LevelLayout::Piece>& pieces) {
  LevelLayout layout;
  layout.pieces = pieces;
  return layout;
}

// The order matters: the test below reaches the star by its place in this list, index 4.
const std::vector<LevelLayout::Piece> kLevel = {{"candy", 100, 150, {}}, {"grab", 60, 80, {}},
                                                {"grab", 160, 90, {}},   {"bubble", 120, 300, {}},
                                                {"star", 110, 250, {}},  {"target", 200, 420, {}}};

// A case table: each variant changes the base level in one way, so a failing case points to the
// single rule that broke.
TEST(LevelLikeness, TheSamePuzzleMovedOrMirroredIsAlikeAnotherIsNot) {
  const auto moved = [](int dx, int dy) {
    std::vector<LevelLayout::Piece> pieces = kLevel;
    for (auto& piece : pieces) {
      piece.x += dx;
      piece.y += dy;
    }
    return pieces;
  };
  std::vector<LevelLayout::Piece> mirrored = kLevel;
  // The mirror line is the middle of a map 320 wide, so the candy goes from x 100 to 220 and the
  // creature from 200 to 120, while heights stay as they are.
  for (auto& piece : mirrored) piece.x = 320 - piece.x;
  std::vector<LevelLayout::Piece> starMoved = kLevel;
  // The star goes from x 110 to 150 while the other pieces stay, so this is not a shift of the
  // whole level.
  starMoved[4].x += 40;
  std::vector<LevelLayout::Piece> moreObjects = kLevel;
  moreObjects.push_back({"pump", 40, 200, {}});
  std::vector<LevelLayout::Piece> signed_ = kLevel;
  // The sign stands exactly where the pump of the case above does, so only its name can make the
  // two answers differ.
  signed_.push_back({"tutorial04", 40, 200, {}});
  const struct {
    const char* name;
    std::vector<LevelLayout::Piece> other;
    bool alike;
  } cases[] = {
      {"moved across the map as a whole", moved(60, -20), true},
      {"mirrored", mirrored, true},
      {"with a sign", signed_, true},
      {"a star 40 units off", starMoved, false},
      {"with another object", moreObjects, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LevelLikeness::alike(layoutOf(kLevel), layoutOf(c.other)), c.alike);
    // Asked the other way round too, since likeness must not depend on which level comes first;
    // this matters most when one has a piece more.
    EXPECT_EQ(LevelLikeness::alike(layoutOf(c.other), layoutOf(kLevel)), c.alike);
  }
}

}  // namespace
