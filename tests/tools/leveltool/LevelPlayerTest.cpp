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

}  // namespace
