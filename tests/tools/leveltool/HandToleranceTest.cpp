// A hand misses a solution by a few frames and a little off its points: a
// cut is aimed at the middle of the frames it wins at; one that wins only
// within fewer frames than a hand's slip either way is named.

#include "HandTolerance.h"

#include "LevelToolFixture.h"

namespace {

using Kind = LevelAction::Kind;
using HandToleranceTest = LevelToolTest;

// The candy swings on its rope; the creature stands down at the right,
// where the candy falls when the rope is cut as it comes back from its
// swing: within 12 frames the second time it comes back (none of them far
// from the others); within 6 frames with the stars on its way the first time.
const std::string kWideSwing =
    "<candy x='190' y='90'/><grab x='110' y='90' length='80' radius='-1'/>"
    "<target x='220' y='380'/>";
const std::string kNarrowSwing =
    "<candy x='190' y='90'/><grab x='110' y='90' length='80' radius='-1'/>"
    "<star x='137' y='248'/><star x='186' y='321'/><target x='234' y='440'/>";

// The first frame from `from` on at which the cut wins with `stars` stars.
int firstWin(LevelPlayer& player, const std::string& text, int from, int stars) {
  for (int frame = from; frame < from + 100; ++frame) {
    const PlayResult played = player.play(text, {{Kind::Cut, 0, frame}});
    if (played.won && played.stars >= stars) return frame;
  }
  return -1;
}

TEST_F(HandToleranceTest, ACutAtTheEdgeOfItsWindowIsAimedAtItsMiddle) {
  const std::string text = level(kWideSwing);
  const int first = firstWin(*player, text, 140, 0);
  ASSERT_GT(first, 0);
  HandTolerance hand(*player);
  const std::vector<LevelAction> atTheEdge = {{Kind::Cut, 0, first}};
  EXPECT_EQ(hand.fault(text, atTheEdge, 0),
            "cut0@" + std::to_string(first) + " loses when it comes 1 frames early");
  const std::vector<LevelAction> aimed = hand.centred(text, atTheEdge, 0);
  ASSERT_EQ(aimed.size(), 1u);
  EXPECT_GT(aimed[0].frame, first + HandTolerance::kSlip);
  EXPECT_EQ(hand.fault(text, aimed, 0), "");
  const HandTolerance::Measure measure = hand.measure(text, aimed, 0);
  EXPECT_TRUE(measure.narrowest.holds(HandTolerance::kSlip));
  EXPECT_TRUE(measure.start.holds(HandTolerance::kSlip));
  EXPECT_GE(measure.offsetWins, 1);
  // Aimed from the window's other edge, it comes no sooner than a lesson
  // lets the player act.
  int last = aimed[0].frame;
  while (player->play(text, {{Kind::Cut, 0, last + 1}}).won) ++last;
  EXPECT_LT(hand.centred(text, {{Kind::Cut, 0, last}}, 0)[0].frame, last - HandTolerance::kSlip);
  EXPECT_EQ(hand.centred(text, {{Kind::Cut, 0, last}}, 0, last - 1)[0].frame, last - 1);
}

TEST_F(HandToleranceTest, AWindowNarrowerThanAHandsSlipIsNamedEvenWhenAimed) {
  const std::string text = level(kNarrowSwing);
  const int first = firstWin(*player, text, 60, 2);
  ASSERT_GT(first, 0);
  HandTolerance hand(*player);
  const std::vector<LevelAction> aimed = hand.centred(text, {{Kind::Cut, 0, first}}, 2);
  ASSERT_EQ(aimed.size(), 1u);
  EXPECT_GT(aimed[0].frame, first);
  EXPECT_NE(hand.fault(text, aimed, 2).find(" loses when it comes "), std::string::npos);
  EXPECT_FALSE(hand.measure(text, aimed, 2).narrowest.holds(HandTolerance::kSlip));
}

TEST_F(HandToleranceTest, ASolutionThatDoesNotWinIsLeftAsItIs) {
  const std::string text = level(kNarrowSwing);
  const std::vector<LevelAction> early = {{Kind::Cut, 0, 5}};
  HandTolerance hand(*player);
  EXPECT_EQ(hand.centred(text, early, 2), early);
  EXPECT_EQ(hand.fault(text, early, 2), "its solution does not win with every star");
}

}  // namespace
