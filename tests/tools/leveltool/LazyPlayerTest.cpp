// A lazy player's gestures through the level's touch entry: strokes across
// the map that meet nothing are left out of the family, a level the ropes'
// cutting wins is won by them (the plays may end at the first win), and the
// keep rules refuse a puzzle they win.

#include "LazyPlayer.h"

#include <algorithm>

#include "KeepRules.h"
#include "LevelToolFixture.h"
#include "TouchGestures.h"

namespace {

using Kind = LevelAction::Kind;
using LazyPlayerTest = LevelToolTest;

// The candy between two ropes over the creature: cut both, it falls into its mouth.
const std::string kTwoRopesLevel =
    "<candy x='160' y='170'/><grab x='100' y='100' length='92' radius='-1'/>"
    "<grab x='220' y='100' length='92' radius='-1'/><target x='160' y='430'/>";

TEST_F(LazyPlayerTest, AStrokeThatMeetsNothingIsLeftOutOfTheFamily) {
  const std::vector<LazyPlayer::Gesture> family = LazyPlayer(*player).family(level(kTwoRopesLevel));
  int strokes = 0;
  for (const LazyPlayer::Gesture& gesture : family) {
    ASSERT_FALSE(gesture.actions.empty()) << gesture.kind;
    if (gesture.actions[0].kind != Kind::Stroke) continue;
    ++strokes;
    // Every stroke left comes over the candy's ropes somewhere (it hangs lower than its start).
    const std::vector<Vector> way = TouchGestures::strokePoints(gesture.actions[0]);
    EXPECT_TRUE(std::ranges::any_of(way, [](Vector p) { return p.y < 250; }))
        << LevelAction::listText(gesture.actions);
  }
  EXPECT_GT(strokes, 0);
  EXPECT_TRUE(std::ranges::any_of(
      family, [](const LazyPlayer::Gesture& gesture) { return gesture.kind == "tap candy"; }));
  EXPECT_TRUE(std::ranges::none_of(LazyPlayer(*player).family(level(kTwoRopesLevel), false),
                                   [](const LazyPlayer::Gesture& gesture) {
                                     return gesture.kind.find("tap") != std::string::npos;
                                   }));
  // Without its strokes: the ropes cut in order and the taps.
  const std::vector<LazyPlayer::Gesture> unstroked =
      LazyPlayer(*player).family(level(kTwoRopesLevel), true, false);
  EXPECT_TRUE(std::ranges::none_of(unstroked, [](const LazyPlayer::Gesture& gesture) {
    return gesture.actions[0].kind == Kind::Stroke;
  }));
  EXPECT_TRUE(std::ranges::any_of(unstroked, [](const LazyPlayer::Gesture& gesture) {
    return gesture.kind.rfind("cuts ", 0) == 0;
  }));
}

TEST_F(LazyPlayerTest, ALevelTheRopesCuttingWinsIsWonAndTheFirstWinMayEndThePlays) {
  const std::string text = level(kTwoRopesLevel);
  const LazyPlayer::Tally all = LazyPlayer(*player).play(text);
  ASSERT_TRUE(all.win.has_value());
  EXPECT_TRUE(all.everyStar.has_value()) << "a level without stars is won with all of them";
  EXPECT_EQ(all.kindsWon.count(all.win->kind), 1u);
  const LazyPlayer::Tally first =
      LazyPlayer(*player).play(text, [](const PlayResult& played) { return played.won; });
  ASSERT_TRUE(first.enough.has_value());
  EXPECT_EQ(first.enough->actions, all.win->actions);
  EXPECT_LT(first.played, all.played);
}

TEST_F(LazyPlayerTest, APuzzleTheLazyPlayerWinsIsRefused) {
  const std::string text = level(kTwoRopesLevel);
  const LazyPlayer::Tally tally = LazyPlayer(*player).play(text);
  ASSERT_TRUE(tally.win.has_value());
  EXPECT_GT(tally.played, 0);
  KeepRules rules(*player);
  KeepRules::Options puzzle;
  puzzle.lazyPlayer = true;
  puzzle.dropMayWin = false;
  puzzle.mostDropStars = 1;
  EXPECT_NE(rules.lazyFault(text, puzzle).find("a lazy player's"), std::string::npos);
  // By older rules no lazy player is asked after.
  puzzle.lazyPlayer = false;
  EXPECT_EQ(rules.lazyFault(text, puzzle), "");
}

}  // namespace
