// A lesson's sign stands on its object: a tap at the centre of its rings
// does what the lesson's tap does, where and when the player sees them, and
// a finger along a cut's dashed line cuts the ropes the lesson cuts;
// its signs stay on screen after the
// player first sees the level; a lesson that is won without its object is
// found.

#include "LessonCheck.h"

#include <cmath>

#include "LevelToolFixture.h"
#include "TutorialSigns.h"

namespace {

using LessonCheckTest = LevelToolTest;
using Kind = LevelAction::Kind;
using Mechanism = KeepRules::Mechanism;

// The candy rests between two short ropes, tied by a long rope to a hook
// high on the other side: cut free of the short ropes it swings on the long
// one.
const std::string kHeldToSwing =
    "<candy x='100' y='180'/><grab x='86' y='128' length='54' radius='-1'/>"
    "<grab x='114' y='128' length='54' radius='-1'/>"
    "<grab x='280' y='90' length='201' radius='-1'/><target x='250' y='430'/>";
const std::vector<LevelAction> kShortRopesCut = {{Kind::Cut, 0, 80}, {Kind::Cut, 1, 90}};

std::string cutSign(int x, int y, float angle) {
  return "<tutorial03 x='" + std::to_string(x) + "' y='" + std::to_string(y) + "' angle='" +
         std::to_string(std::lround(angle)) + "' special='0' locale='en'/>";
}

TEST_F(LessonCheckTest, ACutsSignMustCutTheRopesTheLessonCutsAndNoMore) {
  // Its ropes stretch and sag under the candy: the sign is drawn across
  // them as they hang.
  std::optional<LevelLayout> placed = LevelLayout::parse(level(kHeldToSwing));
  ASSERT_TRUE(placed &&
              TutorialSigns::addCutAcross(*placed, {0, 1}, player->ropes(level(kHeldToSwing), 80)));
  // Turned so that its dashed line lies level, or upright.
  const float flat = TutorialSigns::kCutRise;
  const float upright = 90 + TutorialSigns::kCutRise;
  const struct {
    const char* name;
    std::string text;
    bool onObject;
  } cases[] = {
      {"as the lesson places it", placed->text(), true},
      {"across the long rope", level(kHeldToSwing + cutSign(195, 190, upright)), false},
      {"beside the ropes", level(kHeldToSwing + cutSign(40, 300, flat)), false},
      // Across the short ropes just over the candy as it rests (some 30
      // units under where it is placed), not as it is placed.
      {"over the candy where it rests", level(kHeldToSwing + cutSign(102, 196, flat)), false},
  };
  for (const auto& c : cases) {
    const LessonCheck::Report report =
        LessonCheck(*player).signsCheck(c.text, kShortRopesCut, Mechanism::Bouncer);
    EXPECT_EQ(report.onObject.empty(), c.onObject) << c.name << ": " << report.onObject;
    EXPECT_EQ(report.followSafe, "") << c.name;
  }
}

// The candy hangs beside a pump that blows it to the right; cut, it falls
// into the creature's mouth: the pump is not needed.
const std::string kPump =
    "<candy x='160' y='200'/><grab x='160' y='100' length='100' radius='-1'/>"
    "<pump x='100' y='200' angle='0'/><target x='160' y='430'/>";
const std::vector<LevelAction> kPumpThenCut = {{Kind::Pump, 0, 80}, {Kind::Cut, 0, 200}};

std::string rings(int x, int y, int special = 0) {
  return "<tutorial04 x='" + std::to_string(x) + "' y='" + std::to_string(y) +
         "' angle='0' special='" + std::to_string(special) + "' locale='en'/>";
}

TEST_F(LessonCheckTest, TheRingsMustStandWhereATapDoesWhatTheLessonTeaches) {
  const struct {
    const char* name;
    int x, y;
    bool onObject;
  } cases[] = {
      {"on the pump", 100, 200, true},
      {"beside the pump", 45, 200, false},
  };
  for (const auto& c : cases) {
    const std::string text = level(kPump + rings(c.x, c.y));
    const LessonCheck::Report report =
        LessonCheck(*player).signsCheck(text, kPumpThenCut, Mechanism::Pump);
    EXPECT_EQ(report.onObject.empty(), c.onObject) << c.name << ": " << report.onObject;
  }
}

// The candy in its bubble floats over the hook its rope ties it to, a second
// rope slack to a hook high aside; popped, it falls past its hook into the
// creature's mouth under it.
const std::string kFloating =
    "<candy x='160' y='260'/><bubble x='160' y='260'/>"
    "<grab x='160' y='330' length='60' radius='-1'/>"
    "<grab x='60' y='100' length='220' radius='-1'/><target x='160' y='420'/>";

TEST_F(LessonCheckTest, TheRingsTapIsToldHoweverLongAfterTheActionBeforeIt) {
  // The slack rope is cut at once, the pop comes nearly a play's settling
  // time after the cut, and wins after that time has run out.
  const int cut = 10;
  const int pop = cut + LevelPlayer::kSettleFrames - 15;
  const std::vector<LevelAction> solution = {{Kind::Cut, 1, cut}, {Kind::Pop, 0, pop}};
  const PlayResult won = player->play(level(kFloating), solution, true);
  ASSERT_TRUE(won.won);
  ASSERT_GT(won.frames, cut + LevelPlayer::kSettleFrames);
  const Vector at = won.path[static_cast<size_t>(pop)];
  const std::string text = level(
      kFloating + rings(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))));
  EXPECT_EQ(LessonCheck(*player).signsCheck(text, solution, Mechanism::Bubble).onObject, "");
}

// The candy rests over its bubble, tied slack to a hook low on the right;
// cut down, it falls into the bubble, which carries it up round that hook
// into the top right corner some 4 s later; popped there, it falls past the
// hook into the creature's mouth. The rings stand where it comes to rest.
const std::string kRiding =
    "<candy x='140' y='200'/><grab x='140' y='140' length='60' radius='-1'/>"
    "<grab x='240' y='245' length='140' radius='-1'/><bubble x='140' y='290'/>"
    "<target x='240' y='420'/>";

TEST_F(LessonCheckTest, RingsAreJudgedWhereTheCandyIsWhenTheyShow) {
  const std::vector<LevelAction> solution = {{Kind::Cut, 0, 70}, {Kind::Pop, 0, 500}};
  const struct {
    const char* name;
    int special;
    bool onObject;
  } cases[] = {
      // Shown at once, over empty paper the candy reaches only seconds later.
      {"shown at once", 0, false},
      // Shown by the bubble's tutorial step, as the candy rides into the corner.
      {"shown by the bubble's step", 1, true},
  };
  for (const auto& c : cases) {
    std::string text = level(kRiding + rings(228, 75, c.special));
    text.replace(text.find("<gameDesign "), 12,
                 "<gameDesign special='" + std::to_string(c.special) + "' ");
    ASSERT_TRUE(player->play(text, solution).won) << c.name;
    const LessonCheck::Report report =
        LessonCheck(*player).signsCheck(text, solution, Mechanism::Bubble);
    EXPECT_EQ(report.onObject.empty(), c.onObject) << c.name << ": " << report.onObject;
    EXPECT_EQ(report.followSafe, "") << c.name;
  }
}

TEST_F(LessonCheckTest, ASignMustStayOnScreenAfterTheOpeningFlight) {
  // A map many screens tall: the camera flies over it for longer than a
  // sign is shown, unless the sign waits for its step.
  const auto tall = [](const std::string& objects) {
    return "<?xml version='1.0'?><level><settings><map width='320' height='4800'/>"
           "<gameDesign zoviPhysicsSpeed='1'/></settings><objects>" +
           objects + "</objects></level>";
  };
  const std::string candy =
      "<candy x='160' y='4500'/><grab x='160' y='4450' length='50' radius='-1'/>"
      "<target x='160' y='4750'/>";
  LessonCheck check(*player);
  EXPECT_EQ(check.signsCheck(level(kPump + rings(100, 200)), {}, Mechanism::None).seen, "");
  EXPECT_NE(check.signsCheck(tall(candy + rings(100, 4400)), {}, Mechanism::None).seen, "");
  EXPECT_EQ(check.signsCheck(tall(candy + rings(100, 4400, 1)), {}, Mechanism::None).seen, "");
}

TEST_F(LessonCheckTest, ALessonWonWithoutItsObjectIsFound) {
  LessonCheck check(*player);
  EXPECT_EQ(check.neededFault(level(kPump), Mechanism::Pump), "won without its pump");
  // The candy hangs beside the creature's column: only the pump's blow
  // brings it over the mouth.
  const std::string needed =
      "<candy x='100' y='200'/><grab x='100' y='100' length='100' radius='-1'/>"
      "<pump x='40' y='200' angle='0'/><target x='250' y='430'/>";
  EXPECT_EQ(check.neededFault(level(needed), Mechanism::Pump), "");
}

}  // namespace
