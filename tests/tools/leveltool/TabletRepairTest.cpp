// The moves the tablet repair tries: one object shifted or turned a little,
// smallest first, the geometry sound, drawings and teaching signs in place.

#include "TabletRepair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "LevelLayout.h"

namespace {

// A drawing and a sign lie where moved objects could reach them; a star
// stands near the map's left edge, the sock near the other star.
constexpr const char* kLevel =
    "<?xml version='1.0'?><level><settings><map width='320' height='480'/>"
    "<gameDesign zoviPhysicsSpeed='1'/></settings><objects>"
    "<candy x='160' y='150'/><grab x='160' y='80' length='68' radius='-1'/>"
    "<sock x='160' y='300' group='0' angle='-90'/><sock x='60' y='330' group='0' angle='-30'/>"
    "<star x='20' y='200'/><star x='160' y='250'/>"
    "<hidden01 x='250' y='150' angle='10' drawing='3'/>"
    "<tutorial01 x='250' y='300' locale='en'/>"
    "<target x='260' y='420'/>"
    "</objects></level>";

int angleOf(const LevelLayout::Piece& piece) { return std::atoi(piece.attribute("angle").c_str()); }

}  // namespace

TEST(TabletRepairTest, EachMoveShiftsOrTurnsOneObjectALittleSmallestFirst) {
  const LevelLayout level = *LevelLayout::parse(kLevel);
  const std::vector<TabletRepair::Move> moves = TabletRepair::moves(kLevel, {});
  ASSERT_FALSE(moves.empty());
  std::set<std::string> shifted;
  std::set<std::string> turned;
  float size = 0;
  for (const TabletRepair::Move& move : moves) {
    SCOPED_TRACE(move.what);
    EXPECT_GE(move.size, size);
    size = move.size;
    const std::optional<LevelLayout> moved = LevelLayout::parse(move.text);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->geometryFault(), "");
    ASSERT_EQ(moved->pieces.size(), level.pieces.size());
    int changed = 0;
    for (size_t i = 0; i < level.pieces.size(); ++i) {
      const LevelLayout::Piece& before = level.pieces[i];
      const LevelLayout::Piece& after = moved->pieces[i];
      const int dx = after.x - before.x;
      const int dy = after.y - before.y;
      const int turn = angleOf(after) - angleOf(before);
      if (dx == 0 && dy == 0 && turn == 0) continue;
      ++changed;
      EXPECT_LE(std::abs(dx), TabletRepair::kReach);
      EXPECT_LE(std::abs(dy), TabletRepair::kReach);
      EXPECT_LE(std::abs(turn), TabletRepair::kMostTurn);
      EXPECT_TRUE(turn == 0 || (dx == 0 && dy == 0));
      (turn == 0 ? shifted : turned).insert(before.name + "@" + std::to_string(before.x));
    }
    EXPECT_EQ(changed, 1);
  }
  // The drawing and the sign stay; only the socks have an angle to turn.
  EXPECT_EQ(shifted, (std::set<std::string>{"candy@160", "grab@160", "sock@160", "sock@60",
                                            "star@20", "star@160", "target@260"}));
  EXPECT_EQ(turned, (std::set<std::string>{"sock@160", "sock@60"}));
}

TEST(TabletRepairTest, AFartherReachMovesTheNamedObjectAlone) {
  const LevelLayout level = *LevelLayout::parse(kLevel);
  const std::vector<TabletRepair::Move> moves = TabletRepair::moves(kLevel, {60, "target"});
  ASSERT_FALSE(moves.empty());
  int farthest = 0;
  for (const TabletRepair::Move& move : moves) {
    const LevelLayout moved = *LevelLayout::parse(move.text);
    for (size_t i = 0; i < level.pieces.size(); ++i) {
      const int dx = std::abs(moved.pieces[i].x - level.pieces[i].x);
      const int dy = std::abs(moved.pieces[i].y - level.pieces[i].y);
      if (level.pieces[i].name != "target") {
        EXPECT_EQ(dx + dy, 0) << move.what;
      }
      farthest = std::max({farthest, dx, dy});
    }
  }
  EXPECT_EQ(farthest, 60);
  EXPECT_EQ(moves.front().size, 10) << "twice the reach, twice the step";
}
