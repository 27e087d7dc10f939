// The headless player: what a play reports of the level scene's outcome and
// of the objects the candy met, and that a play repeats itself exactly.

#include "LevelToolFixture.h"

namespace {

using Kind = LevelAction::Kind;
using LevelPlayerTest = LevelToolTest;

TEST_F(LevelPlayerTest, APlayReportsHowTheLevelEndedAndWhatTheCandyMet) {
  const struct {
    const char* name;
    std::string objects;
    std::vector<LevelAction> actions;
    bool won;
    bool lost;
    bool bubble;
  } cases[] = {
      {"cut over the creature",
       "<candy x='160' y='170'/><grab x='160' y='60' length='80' radius='-1'/>"
       "<star x='160' y='300'/><target x='160' y='420'/>",
       {{Kind::Cut, 0, 10}},
       true,
       false,
       false},
      {"cut beside the creature: the candy falls off the map",
       "<candy x='60' y='170'/><grab x='60' y='60' length='80' radius='-1'/><target x='260' "
       "y='420'/>",
       {{Kind::Cut, 0, 10}},
       false,
       true,
       false},
      {"a spider reaches the candy",
       "<candy x='160' y='170'/><grab x='160' y='60' length='80' radius='-1' spider='true'/>"
       "<target x='260' y='420'/>",
       {},
       false,
       true,
       false},
      {"the candy falls into a bubble and floats off the map",
       "<candy x='160' y='170'/><grab x='160' y='60' length='80' radius='-1'/>"
       "<bubble x='160' y='300'/><target x='40' y='420'/>",
       {{Kind::Cut, 0, 10}},
       false,
       true,
       true},
      {"nobody acts",
       "<candy x='160' y='170'/><grab x='160' y='60' length='80' radius='-1'/>"
       "<target x='40' y='420'/>",
       {},
       false,
       false,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PlayResult result = player->play(level(c.objects), c.actions);
    ASSERT_TRUE(result.built);
    EXPECT_EQ(result.won, c.won);
    EXPECT_EQ(result.lost, c.lost);
    EXPECT_EQ(result.bubbleFrame >= 0, c.bubble);
    EXPECT_EQ(result.stars, c.won ? 1 : 0);
    // A play that ends neither way stops after the settling time.
    if (!c.won && !c.lost) {
      const int last = c.actions.empty() ? 0 : c.actions.back().frame;
      EXPECT_EQ(result.frames, last + LevelPlayer::kSettleFrames);
    }
  }
}

TEST_F(LevelPlayerTest, APlayRepeatsItselfFrameForFrame) {
  const std::string text = level(
      "<candy x='190' y='90'/><grab x='110' y='90' length='80' radius='-1'/>"
      "<pump x='40' y='200' angle='60'/><target x='50' y='420'/>");
  const std::vector<LevelAction> actions = {{Kind::Pump, 0, 30}, {Kind::Cut, 0, 70}};
  const PlayResult first = player->play(text, actions, true);
  const PlayResult second = player->play(text, actions, true);
  ASSERT_GT(first.path.size(), 100u);
  ASSERT_EQ(first.path.size(), second.path.size());
  for (size_t i = 0; i < first.path.size(); ++i) {
    ASSERT_EQ(first.path[i].x, second.path[i].x) << "frame " << i;
    ASSERT_EQ(first.path[i].y, second.path[i].y) << "frame " << i;
  }
}

// Ghosts, valves and lanterns act when the player's tap lands on them
// through the scene's touch entry, and not otherwise.
TEST_F(LevelPlayerTest, ATapOnAGhostOrAValveChangesItsForm) {
  const std::string candyOnRope =
      "<candy x='160' y='170'/><grab x='160' y='60' length='80' radius='-1'/>";
  const struct {
    const char* name;
    std::string objects;
    LevelAction tap;
    int PlayResult::*acted;
  } cases[] = {
      {"a ghost under the candy becomes a bubble that catches it",
       "<ghost x='160' y='300' bubble='true'/>",
       {Kind::Ghost, 0, 5},
       &PlayResult::ghostFrame},
      {"a tube beside the candy's fall blows far enough once turned up",
       "<steamTube x='90' y='300' angle='90'/>",
       {Kind::Tube, 0, 5},
       &PlayResult::steamFrame},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = level(candyOnRope + c.objects + "<target x='40' y='420'/>");
    const LevelAction cut{Kind::Cut, 0, 60};
    EXPECT_GE(player->play(text, {c.tap, cut}).*c.acted, 0);
    EXPECT_LT(player->play(text, {cut}).*c.acted, 0);
  }
}

TEST_F(LevelPlayerTest, ATapOnALanternLetsTheSwallowedCandyOutOfIt) {
  const std::string text = level(
      "<candy x='160' y='170'/><grab x='160' y='60' length='80' radius='-1'/>"
      "<lantern x='160' y='260'/><lantern x='260' y='250'/><target x='260' y='420'/>");
  const LevelAction cut{Kind::Cut, 0, 5};
  const PlayResult kept = player->play(text, {cut});
  EXPECT_GE(kept.lanternFrame, 0);
  EXPECT_FALSE(kept.won);
  EXPECT_TRUE(player->play(text, {cut, {Kind::Lantern, 1, 100}}).won);
  EXPECT_FALSE(player->play(text, {cut, {Kind::Lantern, 0, 100}}).won);
}

}  // namespace
