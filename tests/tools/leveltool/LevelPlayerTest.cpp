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
    // An action gives its kind, which object of that kind it acts on (counted from 0) and the
    // frame it happens in; an empty list is a player who does nothing.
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
    // A meeting is reported as the frame it happened in, and a negative number means it never did.
    // Frame 0 would count as a meeting, hence >= 0.
    EXPECT_EQ(result.bubbleFrame >= 0, c.bubble);
    // The only case that is won is also the only one with a star, at y 300 on the candy's straight
    // fall from 170 to the creature at 420. A new case with other stars needs a column of its own.
    EXPECT_EQ(result.stars, c.won ? 1 : 0);
    // A play that ends neither way stops after the settling time.
    if (!c.won && !c.lost) {
      // The settling time counts from the last action, or from frame 0 when there is none. The
      // case where nobody acts therefore runs for exactly kSettleFrames frames.
      const int last = c.actions.empty() ? 0 : c.actions.back().frame;
      EXPECT_EQ(result.frames, last + LevelPlayer::kSettleFrames);
    }
  }
}

TEST_F(LevelPlayerTest, APlayRepeatsItselfFrameForFrame) {
  const std::string text = level(
      "<candy x='190' y='90'/><grab x='110' y='90' length='80' radius='-1'/>"
      "<pump x='40' y='200' angle='60'/><target x='50' y='420'/>");
  // The pump blows at the hanging candy at frame 30 and the rope is cut at 70, so the compared
  // path covers a push, a swing and a fall.
  const std::vector<LevelAction> actions = {{Kind::Pump, 0, 30}, {Kind::Cut, 0, 70}};
  const PlayResult first = player->play(text, actions, true);
  const PlayResult second = player->play(text, actions, true);
  // Guards against two empty or very short paths agreeing trivially: more than 100 entries reach
  // past both actions.
  ASSERT_GT(first.path.size(), 100u);
  ASSERT_EQ(first.path.size(), second.path.size());
  for (size_t i = 0; i < first.path.size(); ++i) {
    // Compared exactly, without a tolerance, because a small drift would grow over the frames;
    // stopping at the first difference names the frame where the plays part.
    ASSERT_EQ(first.path[i].x, second.path[i].x) << "frame " << i;
    ASSERT_EQ(first.path[i].y, second.path[i].y) << "frame " << i;
  }
}

// Where the candy swings about over the play's last two seconds.
float swingMiddleX(const PlayResult& play) {
  // Averaging over a stretch of time evens out the swing. A path of 300 entries is averaged from
  // 175 to 299; a shorter one than 125 is averaged whole, which also keeps the start index from
  // going below zero, and an empty one gives 0.
  const size_t frames = std::min<size_t>(play.path.size(), 125);
  float sum = 0;
  for (size_t i = play.path.size() - frames; i < play.path.size(); ++i) sum += play.path[i].x;
  return frames == 0 ? 0 : sum / static_cast<float>(frames);
}

// A drag is a finger's gesture through the scene's touches: the candy,
// hanging from the hook the drag moves, swings under the hook's new place.
TEST_F(LevelPlayerTest, ADragMovesItsObjectThroughTouches) {
  const std::string hanging = "<candy x='160' y='200'/><target x='40' y='440'/>";
  const struct {
    const char* name;
    std::string objects;
    // What the braces at the end hold depends on the kind: 80 units along for the belt, the point
    // 90, 110 for the helicopter hook, 180 degrees for the disc.
    LevelAction drag;
    // Where the hook ends up: the belt carries it from 160 to 160 + 80 = 240, the helicopter hook
    // goes to the finger's 90, and half a turn round x 160 takes the disc's hook from 210 to 110.
    float restX;
  } cases[] = {
      {"a manual belt carries the hook along",
       "<grab x='160' y='120' length='70' radius='-1'/><transporter x='60' y='120' angle='0' "
       "width='34' length='220' velocity='0' type='manual'/>",
       {Kind::Belt, 0, 10, {80}},
       240},
      {"a helicopter hook follows the finger",
       "<grab x='160' y='120' length='70' radius='-1' helicopter='true'/>",
       {Kind::Helicopter, 0, 10, {90, 110}},
       90},
      {"a disc turns the hook on it round its centre",
       "<grab x='210' y='120' length='70' radius='-1'/><rotatedCircle x='160' y='120' "
       "size='70' handleAngle='0'/>",
       {Kind::Disc, 0, 10, {180}},
       110},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = level(hanging + c.objects);
    // Played only to tell, when the check fails, where the candy would have swung without the
    // drag.
    const PlayResult still = player->play(text, {}, true);
    const PlayResult moved = player->play(text, {c.drag}, true);
    ASSERT_TRUE(moved.built);
    EXPECT_FALSE(moved.won || moved.lost);
    // The candy is still swinging, so its mean is only near the hook's x. Each hook starts at
    // least 70 units from its expected place, so a drag that did nothing cannot pass within 12.
    EXPECT_NEAR(swingMiddleX(moved), c.restX, 12)
        << "swinging without the drag about " << swingMiddleX(still);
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
    // Picks the result's field that this case looks at, so one loop can check different kinds of
    // objects.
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
    // The cut comes at frame 60, well after the tap at 5, so the object has changed its form
    // before the candy falls past it.
    const LevelAction cut{Kind::Cut, 0, 60};
    EXPECT_GE(player->play(text, {c.tap, cut}).*c.acted, 0);
    // The same cut without the tap must leave the field negative, which shows that the tap and not
    // the fall alone brought the meeting about.
    EXPECT_LT(player->play(text, {cut}).*c.acted, 0);
  }
}

TEST_F(LevelPlayerTest, ATapOnALanternLetsTheSwallowedCandyOutOfIt) {
  const std::string text = level(
      "<candy x='160' y='170'/><grab x='160' y='60' length='80' radius='-1'/>"
      "<lantern x='160' y='260'/><lantern x='260' y='250'/><target x='260' y='420'/>");
  const LevelAction cut{Kind::Cut, 0, 5};
  // Without a tap the candy falls into the first lantern, straight below it, and stays there.
  const PlayResult kept = player->play(text, {cut});
  EXPECT_GE(kept.lanternFrame, 0);
  EXPECT_FALSE(kept.won);
  // The tapped lantern decides where the candy comes out: the second stands at x 260 right above
  // the creature, while the first would drop it at x 160, 100 units to the side.
  EXPECT_TRUE(player->play(text, {cut, {Kind::Lantern, 1, 100}}).won);
  EXPECT_FALSE(player->play(text, {cut, {Kind::Lantern, 0, 100}}).won);
}

// A rocket pushes the candy once the candy touches it; a weight the candy
// touches weighs it down so that steam no longer lifts it, until a tap on
// the candy drops the weight again.
TEST_F(LevelPlayerTest, ARocketPushesTheCandyAndAWeightKeepsItFromTheSteam) {
  const std::string candyOnRope =
      "<candy x='160' y='170'/><grab x='160' y='60' length='80' radius='-1'/>";
  const LevelAction cut{Kind::Cut, 0, 5};
  const std::string rocket = level(candyOnRope +
                                   "<rocket x='160' y='250' angle='-30' impulse='8' time='0.8'/>"
                                   "<target x='40' y='420'/>");
  const PlayResult pushed = player->play(rocket, {cut}, true);
  EXPECT_GE(pushed.rocketFrame, 0);
  // Must stop the test here, since the next check reads entry 90 of the path.
  ASSERT_GT(pushed.path.size(), 90u);
  // The candy hangs and would fall at x 160, so only the rocket's push can bring it this far to
  // the side.
  EXPECT_GT(pushed.path[90].x, 300.0f) << "the candy flies off to the right";
  // Uncut, the candy hangs near y 170 and never comes down to the rocket at 250.
  EXPECT_LT(player->play(rocket, {}).rocketFrame, 0);

  // The order down the fall matters: the weight at y 230 is met before the steam of the tube at
  // 400, so the candy is already heavy when it gets there.
  const std::string weight = level(candyOnRope +
                                   "<load x='160' y='230'/><steamTube x='160' y='400' angle='0'/>"
                                   "<target x='40' y='420'/>");
  const PlayResult heavy = player->play(weight, {cut});
  EXPECT_GE(heavy.weightFrame, 0);
  EXPECT_TRUE(heavy.lost) << "the heavy candy falls through the steam";
  // The tap comes at frame 40, after the cut at 5 has let the candy fall onto the weight; the path
  // is recorded for the height check below.
  const PlayResult dropped = player->play(weight, {cut, {Kind::Unload, 0, 40}}, true);
  EXPECT_FALSE(dropped.lost);
  // Heights grow downwards, so below 360 in number means the candy ends the play at least 40 units
  // above the tube.
  EXPECT_LT(dropped.path.back().y, 360.0f) << "the steam holds the light candy up";
}

}  // namespace
