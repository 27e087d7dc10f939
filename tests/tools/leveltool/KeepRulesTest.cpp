// The keep rules on small levels: a level that needs a timed cut is kept
// with its metrics; levels that look broken (by where objects stand or by
// how they are drawn), that are won or give a star without the player, whose
// solution falls short or is made at the screen's edge, that a random player
// or the drop (one swipe through every rope) wins, whose stars stand in one
// column or that are easier than their place asks are refused.

#include "KeepRules.h"

#include "BoxRules.h"

#include "LevelToolFixture.h"

namespace {

// The candy swings on its rope; the creature stands down at the right, where
// the candy falls only when the rope is cut as it comes back from its swing.
// The stars lie on that fall, below the swing.
const std::string kSwing =
    "<candy x='190' y='90'/><grab x='110' y='90' length='80' radius='-1'/>"
    "<star x='137' y='248'/><star x='186' y='321'/>";
const std::string kCreatureRight = "<target x='234' y='440'/>";
const std::vector<LevelAction> kTimedCut = {{LevelAction::Kind::Cut, 0, 115}};
// A spider's rope holds that candy, its spider walking down to it (it takes
// the candy in some 4 s): its rope cut first, the candy swings as before.
const std::string kSpiderAbove = "<grab x='230' y='60' length='50' radius='-1' spider='true'/>";
const std::vector<LevelAction> kSpiderCutFirst = {{LevelAction::Kind::Cut, 1, 20},
                                                  {LevelAction::Kind::Cut, 0, 127}};
// The candy between two ropes over the creature: it falls straight into its
// mouth when both are cut at once (the drop).
const std::string kTwoRopes =
    "<candy x='160' y='170'/><grab x='100' y='100' length='92' radius='-1'/>"
    "<grab x='220' y='100' length='92' radius='-1'/><target x='160' y='430'/>";

using KeepRulesTest = LevelToolTest;
using Mechanism = KeepRules::Mechanism;

KeepRules::Options rulesFor(Mechanism mechanism,
                            float leastWindow = KeepRules::Options{}.leastWindow) {
  KeepRules::Options options;
  options.mechanism = mechanism;
  options.leastWindow = leastWindow;
  return options;
}

KeepRules::Options asking(int leastActions, float leastDifficulty) {
  KeepRules::Options options;
  options.leastActions = leastActions;
  options.leastDifficulty = leastDifficulty;
  return options;
}

KeepRules::Options dropping(bool mayWin, int mostStars) {
  KeepRules::Options options;
  options.dropMayWin = mayWin;
  options.mostDropStars = mostStars;
  return options;
}

KeepRules::Options waiting(int frames) {
  KeepRules::Options options;
  options.earliestAction = frames;
  return options;
}

KeepRules::Options spread() {
  KeepRules::Options options;
  options.starsMayStandInColumn = false;
  return options;
}

TEST_F(KeepRulesTest, ALevelWonOnlyByATimedCutIsKeptWithItsMetrics) {
  KeepRules rules(*player);
  const KeepRules::Verdict verdict = rules.judge(level(kSwing + kCreatureRight), kTimedCut, {});
  ASSERT_TRUE(verdict.kept) << verdict.reason;
  EXPECT_EQ(verdict.metrics.length, 1);
  EXPECT_EQ(verdict.metrics.decoys, 0);
  EXPECT_EQ(verdict.metrics.order, 0);
  EXPECT_LT(verdict.metrics.randomShare, 0.5f);
  EXPECT_GT(verdict.metrics.difficulty(), 1.0f);
  // The cut may come a little earlier or later, not at any time.
  EXPECT_GT(verdict.metrics.window, 0.0f);
  EXPECT_LT(verdict.metrics.window, 1.5f);
  EXPECT_GT(verdict.metrics.frames, kTimedCut.back().frame);
}

// A spider is a threat: its lesson is won by the cut that knocks it off in
// time, and the same play without that cut loses the candy to it.
TEST_F(KeepRulesTest, ASpidersLessonIsKeptWhenItsWinNeedsTheCutThatSavesTheCandy) {
  KeepRules rules(*player);
  const std::string text = level(kSwing + kSpiderAbove + kCreatureRight);
  EXPECT_GE(player->play(text, {kTimedCut.front()}).spiderFrame, 0);
  // Its swing's window is narrow; the hand's rules are judged elsewhere.
  const KeepRules::Verdict verdict =
      rules.judge(text, kSpiderCutFirst, rulesFor(Mechanism::Spider, 0.0f));
  EXPECT_TRUE(verdict.kept) << verdict.reason;
}

TEST_F(KeepRulesTest, LevelsThatFailARuleAreRefusedWithTheReason) {
  const struct {
    const char* name;
    std::string objects;
    std::vector<LevelAction> solution;
    KeepRules::Options options;
    const char* reason;
  } cases[] = {
      {"the candy falls into the mouth by itself",
       "<candy x='234' y='300'/>" + kCreatureRight,
       {},
       rulesFor(Mechanism::None),
       "won by doing nothing"},
      {"the cut comes too early",
       kSwing + kCreatureRight,
       {{LevelAction::Kind::Cut, 0, 20}},
       rulesFor(Mechanism::None),
       "the solution does not win"},
      {"a star off the candy's way", kSwing + "<star x='60' y='300'/>" + kCreatureRight, kTimedCut,
       rulesFor(Mechanism::None), "takes 2 of 3 stars"},
      {"a star on the swing", kSwing + "<star x='110' y='175'/>" + kCreatureRight, kTimedCut,
       rulesFor(Mechanism::None), "a star is taken"},
      {"one action where two are asked", kSwing + kCreatureRight, kTimedCut, asking(2, 0),
       "a single gesture"},
      {"two cuts a swipe makes at once where two gestures are asked",
       kTwoRopes,
       {{LevelAction::Kind::Cut, 0, 20}, {LevelAction::Kind::Cut, 1, 22}},
       asking(2, 0),
       "a single gesture"},
      {"the drop wins where it may not",
       kTwoRopes,
       {{LevelAction::Kind::Cut, 0, 20}, {LevelAction::Kind::Cut, 1, 20}},
       dropping(false, 3),
       "the drop wins it"},
      {"the drop takes both stars where it may take one", kSwing + kCreatureRight, kTimedCut,
       dropping(true, 1), "the drop takes 2 stars"},
      {"three stars in one column under the candy",
       "<candy x='160' y='170'/><grab x='160' y='60' length='80' radius='-1'/>"
       "<star x='160' y='250'/><star x='166' y='300'/><star x='171' y='350'/>"
       "<target x='160' y='430'/>",
       {{LevelAction::Kind::Cut, 0, 10}},
       spread(),
       "one column"},
      {"a lesson whose cut comes before a player can act", kSwing + kCreatureRight, kTimedCut,
       waiting(200), "before a player can act"},
      {"an easier level than its place asks", kSwing + kCreatureRight, kTimedCut, asking(1, 20),
       "easier than its place asks"},
      {"a rope cut at the screen's edge",
       "<candy x='22' y='200'/><grab x='22' y='120' length='80' radius='-1'/>"
       "<target x='22' y='420'/>",
       {{LevelAction::Kind::Cut, 0, 10}},
       rulesFor(Mechanism::None),
       "a gesture is made at the screen's edge"},
      {"the creature cut off by the map's side",
       kSwing + "<target x='280' y='400'/>",
       {{LevelAction::Kind::Cut, 0, 120}},
       rulesFor(Mechanism::None),
       "cut off by the map's edge"},
      {"an electrode drawn over the creature",
       kSwing +
           "<electro x='150' y='400' size='5' angle='0' initialDelay='0' onTime='1' "
           "offTime='1'/>" +
           kCreatureRight,
       kTimedCut, rulesFor(Mechanism::None), "drawn over target"},
      {"a disc reaching under the screen's buttons",
       kSwing + "<rotatedCircle x='260' y='100' size='60' handleAngle='0'/>" + kCreatureRight,
       kTimedCut, rulesFor(Mechanism::None), "under the screen's buttons"},
      {"any cut wins",
       "<candy x='160' y='170'/><grab x='160' y='60' length='80' radius='-1'/>"
       "<target x='160' y='420'/>",
       {{LevelAction::Kind::Cut, 0, 32}},
       rulesFor(Mechanism::None),
       "random players"},
      {"a star over the creature", kSwing + "<star x='240' y='430'/>" + kCreatureRight, kTimedCut,
       rulesFor(Mechanism::None), "overlaps"},
      {"a star off the map", kSwing + "<star x='330' y='200'/>" + kCreatureRight, kTimedCut,
       rulesFor(Mechanism::None), "off the map"},
      {"a hook under the screen's buttons",
       "<candy x='190' y='90'/><grab x='110' y='30' length='100' radius='-1'/>" + kCreatureRight,
       kTimedCut, rulesFor(Mechanism::None), "grab under the top bar"},
      {"a bubble box's level without a bubble ride", kSwing + kCreatureRight, kTimedCut,
       rulesFor(Mechanism::Bubble), "bubble"},
      {"a pump box's level that blows no pump", kSwing + kCreatureRight, kTimedCut,
       rulesFor(Mechanism::Pump), "no pump"},
      {"a halves box's level whose halves never join", kSwing + kCreatureRight, kTimedCut,
       rulesFor(Mechanism::Halves), "never join"},
      {"a bouncer box's level without a bounce", kSwing + kCreatureRight, kTimedCut,
       rulesFor(Mechanism::Bouncer), "bounces"},
      {"a puzzle box's level that works no puzzle object", kSwing + kCreatureRight, kTimedCut,
       rulesFor(Mechanism::Puzzle), "no puzzle object"},
      {"a gravity box's level won before its switch is tapped",
       kSwing + "<gravitySwitch x='40' y='300'/>" + kCreatureRight,
       {kTimedCut.front(), {LevelAction::Kind::Gravity, 0, 300}},
       rulesFor(Mechanism::Gravity),
       "without switching gravity"},
      {"a rocket and weight box's level where neither acts",
       kSwing + "<rocket x='40' y='420' angle='-90' impulse='5' time='1'/>" + kCreatureRight,
       kTimedCut, rulesFor(Mechanism::Pantry), "no rocket"},
      {"a weight's lesson won without the tap that drops the weight",
       kSwing + "<load x='209' y='378'/>" + kCreatureRight, kTimedCut, rulesFor(Mechanism::Weight),
       "no candy tap"},
      {"a weight's lesson whose candy takes its weight before the player acts",
       "<candy x='160' y='150'/><grab x='160' y='80' length='70' radius='-1'/>"
       "<load x='160' y='183'/><target x='160' y='420'/>",
       {{LevelAction::Kind::Unload, 0, 30}, {LevelAction::Kind::Cut, 0, 60}},
       rulesFor(Mechanism::Weight),
       "before the player acts"},
      {"a spider's lesson whose candy no spider threatens", kSwing + kCreatureRight, kTimedCut,
       rulesFor(Mechanism::Spider), "saves the candy from a spider"},
      {"a box of everything won by cuts alone", kSwing + kCreatureRight, kTimedCut,
       rulesFor(Mechanism::Any), "no object but the ropes"},
      {"a gaps box's level whose mouse never holds the candy",
       kSwing + "<gap x='60' y='300' index='1' angle='0' radius='30' activeTime='2.0'/>" +
           kCreatureRight,
       kTimedCut, rulesFor(Mechanism::Gap), "mouse never holds"},
      {"a gap whose mouse stands past the map's right edge",
       kSwing + "<gap x='300' y='300' index='1' angle='0' radius='30' activeTime='2.0'/>" +
           kCreatureRight,
       kTimedCut, rulesFor(Mechanism::Gap), "gap's mouse off the screen"},
      {"a gap whose turned mouse reaches under the screen's buttons",
       kSwing + "<gap x='250' y='100' index='1' angle='30' radius='30' activeTime='2.0'/>" +
           kCreatureRight,
       kTimedCut, rulesFor(Mechanism::Gap), "gap's mouse off the screen"},
      {"the creature is missing", kSwing, kTimedCut, rulesFor(Mechanism::None), "does not build"},
      {"a window narrower than a second asked for", kSwing + kCreatureRight, kTimedCut,
       rulesFor(Mechanism::None, 1.0f), "finer than a hand"},
  };
  KeepRules rules(*player);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const KeepRules::Verdict verdict = rules.judge(level(c.objects), c.solution, c.options);
    EXPECT_FALSE(verdict.kept);
    EXPECT_NE(verdict.reason.find(c.reason), std::string::npos) << verdict.reason;
  }
}

}  // namespace

namespace {

// The drop is one swipe through every rope of the candy (not a light
// bulb's), tried every few frames of the first seconds: between two ropes
// over the creature it wins at every moment; beside the creature, at none.
TEST_F(KeepRulesTest, TheDropCutsEveryRopeOfTheCandyAtOnce) {
  const std::optional<LevelLayout> layout = LevelLayout::parse(
      level(kTwoRopes + "<lightBulb x='60' y='300' bulbNumber='first' litRadius='100'/>"
                        "<grab x='60' y='260' length='38' radius='-1' bindBulb='true' "
                        "bulbNumber='first'/>"));
  ASSERT_TRUE(layout.has_value());
  const std::optional<LevelAction> drop = KeepRules::drop(*layout, 30);
  ASSERT_TRUE(drop.has_value());
  EXPECT_EQ(drop->text(), "swipe:0,1@30");
  KeepRules rules(*player);
  const KeepRules::Drops over = rules.drops(level(kTwoRopes));
  EXPECT_EQ(over.moments, KeepRules::kDropFrames / KeepRules::kDropStep + 1);
  EXPECT_EQ(over.wins, over.moments);
  const std::string beside =
      "<candy x='160' y='170'/><grab x='100' y='100' length='92' radius='-1'/>"
      "<grab x='220' y='100' length='92' radius='-1'/><target x='40' y='430'/>";
  EXPECT_EQ(rules.drops(level(beside)).wins, 0);
}

// The lesson rules judge what stays in view in every level and how a lesson
// teaches in a teaching level; a box made by older rules is judged as it was.
TEST(KeepRulesVersions, TheLessonRulesJudgeViewAndLessonsFromTheirVersionOn) {
  const struct {
    int level;
    int rules;
    bool inView;
    bool lessonChecks;
  } cases[] = {{1, BoxRules::kLessonRules, true, true},
               {10, BoxRules::kLessonRules, true, false},
               {1, BoxRules::kDeviceRules, false, false},
               {10, BoxRules::kDeviceRules, false, false}};
  for (const auto& c : cases) {
    const KeepRules::Options options = BoxRules::forLevel(3, c.level, c.rules);
    EXPECT_EQ(options.inView, c.inView) << c.level << " by " << c.rules;
    EXPECT_EQ(options.lessonChecks, c.lessonChecks) << c.level << " by " << c.rules;
  }
}

}  // namespace
