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
    KeepRules::Mechanism mechanism;
    const char* reason;
  } cases[] = {
      {"the candy falls into the mouth by itself",
       "<candy x='50' y='300'/>" + kCreatureLeft,
       {},
       KeepRules::Mechanism::None,
       "won by doing nothing"},
      {"the cut comes too early",
       kSwing + kCreatureLeft,
       {{LevelAction::Kind::Cut, 0, 20}},
       KeepRules::Mechanism::None,
       "the solution does not win"},
      {"a star off the candy's way", kSwing + "<star x='250' y='300'/>" + kCreatureLeft, kTimedCut,
       KeepRules::Mechanism::None, "takes 3 of 4 stars"},
      {"any cut wins",
       "<candy x='160' y='170'/><grab x='160' y='60' length='80' radius='-1'/>"
       "<target x='160' y='420'/>",
       {{LevelAction::Kind::Cut, 0, 32}},
       KeepRules::Mechanism::None,
       "random players"},
      {"a star over the creature", kSwing + "<star x='60' y='410'/>" + kCreatureLeft, kTimedCut,
       KeepRules::Mechanism::None, "overlaps"},
      {"a star off the map", kSwing + "<star x='330' y='200'/>" + kCreatureLeft, kTimedCut,
       KeepRules::Mechanism::None, "off the map"},
      {"a bubble box's level without a bubble ride", kSwing + kCreatureLeft, kTimedCut,
       KeepRules::Mechanism::Bubble, "bubble"},
      {"a pump box's level that blows no pump", kSwing + kCreatureLeft, kTimedCut,
       KeepRules::Mechanism::Pump, "no pump"},
      {"the creature is missing", kSwing, kTimedCut, KeepRules::Mechanism::None, "does not build"},
  };
  KeepRules rules(*player);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KeepRules::Options options;
    options.mechanism = c.mechanism;
    const KeepRules::Verdict verdict = rules.judge(level(c.objects), c.solution, options);
    EXPECT_FALSE(verdict.kept);
    EXPECT_NE(verdict.reason.find(c.reason), std::string::npos) << verdict.reason;
  }
}

}  // namespace
