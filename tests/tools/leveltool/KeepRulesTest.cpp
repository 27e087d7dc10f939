// The keep rules on small levels: a level that needs a timed cut is kept
// with its metrics; levels that look broken, that are won without the
// player, whose solution falls short, or that a random player wins are refused.

#include "KeepRules.h"

#include "LevelToolFixture.h"

namespace {

// The candy swings on its rope; the creature stands down at the left, where
// the candy falls only when the rope is cut as it comes back from its swing.
// The stars lie on the swing and on that fall.
const std::string kSwing =
    "<candy x='190' y='90'/><grab x='110' y='90' length='80' radius='-1'/>"
    "<star x='133' y='197'/><star x='44' y='181'/><star x='37' y='261'/>";
const std::string kCreatureLeft = "<target x='50' y='420'/>";
const std::vector<LevelAction> kTimedCut = {{LevelAction::Kind::Cut, 0, 92}};

using KeepRulesTest = LevelToolTest;
using Mechanism = KeepRules::Mechanism;

KeepRules::Options rulesFor(Mechanism mechanism,
                            float leastWindow = KeepRules::Options{}.leastWindow) {
  KeepRules::Options options;
  options.mechanism = mechanism;
  options.leastWindow = leastWindow;
  return options;
}

TEST_F(KeepRulesTest, ALevelWonOnlyByATimedCutIsKeptWithItsMetrics) {
  KeepRules rules(*player);
  const KeepRules::Verdict verdict = rules.judge(level(kSwing + kCreatureLeft), kTimedCut, {});
  ASSERT_TRUE(verdict.kept) << verdict.reason;
  EXPECT_EQ(verdict.metrics.length, 1);
  EXPECT_LT(verdict.metrics.randomShare, 0.5f);
  // The cut may come a little earlier or later, not at any time.
  EXPECT_GT(verdict.metrics.window, 0.0f);
  EXPECT_LT(verdict.metrics.window, 1.5f);
  EXPECT_GT(verdict.metrics.frames, kTimedCut.back().frame);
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
       "<candy x='50' y='300'/>" + kCreatureLeft,
       {},
       rulesFor(Mechanism::None),
       "won by doing nothing"},
      {"the cut comes too early",
       kSwing + kCreatureLeft,
       {{LevelAction::Kind::Cut, 0, 20}},
       rulesFor(Mechanism::None),
       "the solution does not win"},
      {"a star off the candy's way", kSwing + "<star x='250' y='300'/>" + kCreatureLeft, kTimedCut,
       rulesFor(Mechanism::None), "takes 3 of 4 stars"},
      {"any cut wins",
       "<candy x='160' y='170'/><grab x='160' y='60' length='80' radius='-1'/>"
       "<target x='160' y='420'/>",
       {{LevelAction::Kind::Cut, 0, 32}},
       rulesFor(Mechanism::None),
       "random players"},
      {"a star over the creature", kSwing + "<star x='60' y='410'/>" + kCreatureLeft, kTimedCut,
       rulesFor(Mechanism::None), "overlaps"},
      {"a star off the map", kSwing + "<star x='330' y='200'/>" + kCreatureLeft, kTimedCut,
       rulesFor(Mechanism::None), "off the map"},
      {"a hook under the screen's buttons",
       "<candy x='190' y='90'/><grab x='110' y='30' length='100' radius='-1'/>" + kCreatureLeft,
       kTimedCut, rulesFor(Mechanism::None), "grab under the top bar"},
      {"a bubble box's level without a bubble ride", kSwing + kCreatureLeft, kTimedCut,
       rulesFor(Mechanism::Bubble), "bubble"},
      {"a pump box's level that blows no pump", kSwing + kCreatureLeft, kTimedCut,
       rulesFor(Mechanism::Pump), "no pump"},
      {"a halves box's level whose halves never join", kSwing + kCreatureLeft, kTimedCut,
       rulesFor(Mechanism::Halves), "never join"},
      {"a bouncer box's level without a bounce", kSwing + kCreatureLeft, kTimedCut,
       rulesFor(Mechanism::Bouncer), "bounces"},
      {"a puzzle box's level that works no puzzle object", kSwing + kCreatureLeft, kTimedCut,
       rulesFor(Mechanism::Puzzle), "no puzzle object"},
      {"a gravity box's level won before its switch is tapped",
       kSwing + "<gravitySwitch x='280' y='440'/>" + kCreatureLeft,
       {kTimedCut.front(), {LevelAction::Kind::Gravity, 0, 300}},
       rulesFor(Mechanism::Gravity),
       "without switching gravity"},
      {"a rocket and weight box's level where neither acts",
       kSwing + "<rocket x='280' y='420' angle='-90' impulse='5' time='1'/>" + kCreatureLeft,
       kTimedCut, rulesFor(Mechanism::Pantry), "no rocket"},
      {"a box of everything won by cuts alone", kSwing + kCreatureLeft, kTimedCut,
       rulesFor(Mechanism::Any), "no object but the ropes"},
      {"a gaps box's level whose mouse never holds the candy",
       kSwing + "<gap x='280' y='300' index='1' angle='0' radius='30' activeTime='2.0'/>" +
           kCreatureLeft,
       kTimedCut, rulesFor(Mechanism::Gap), "mouse never holds"},
      {"a gap whose mouse stands past the map's right edge",
       kSwing + "<gap x='300' y='300' index='1' angle='0' radius='30' activeTime='2.0'/>" +
           kCreatureLeft,
       kTimedCut, rulesFor(Mechanism::Gap), "gap's mouse off the screen"},
      {"a gap whose turned mouse reaches under the screen's buttons",
       kSwing + "<gap x='250' y='100' index='1' angle='30' radius='30' activeTime='2.0'/>" +
           kCreatureLeft,
       kTimedCut, rulesFor(Mechanism::Gap), "gap's mouse off the screen"},
      {"the creature is missing", kSwing, kTimedCut, rulesFor(Mechanism::None), "does not build"},
      {"a window narrower than a second asked for", kSwing + kCreatureLeft, kTimedCut,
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
