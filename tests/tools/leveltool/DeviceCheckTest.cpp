// A lesson's words are judged on each device against the candy's way as the
// device's hint takes it, the play that wins there. The retina tablet's candy
// swings more slowly against the level than the phone's: the phone's cut,
// played there at its own frame, lets the candy go early in its swing, over
// the words, where no winning play takes it.

#include "DeviceCheck.h"

#include <gtest/gtest.h>

#include <sstream>

#include "BoxRules.h"
#include "DrawnLayout.h"
#include "KeepRules.h"
#include "support/GeneratedFolders.h"

namespace {

// Box 1's swinging lesson: cut when the candy swings over the creature.
const std::string kSwingingLesson =
    "<?xml version='1.0'?><level><settings><map width='320' height='480'/>"
    "<gameDesign special='0' zoviPhysicsSpeed='1'/></settings><objects>"
    "<candy x='171' y='113'/><grab x='129' y='74' length='57' radius='-1'/>"
    "<star x='200' y='214'/><star x='212' y='273'/><star x='221' y='335'/>"
    "<tutorialText x='15' y='190' special='0' width='170' locale='en' "
    "text='Cut when the candy swings over Gulpo.'/>"
    "<target x='232' y='440'/></objects></level>";
const std::vector<LevelAction> kPhoneSolution = {{LevelAction::Kind::Cut, 0, 122}};

TEST(DeviceCheckTest, ALessonsWordsAreJudgedAgainstTheWayOfTheDevicesHint) {
  {
    LevelPlayer player(generatedResourceFolder(), "retina-tablet");
    ASSERT_TRUE(player.ready()) << player.error();
    player.setBox(1);
    DrawnLayout drawn(player);
    drawn.judgeMovingThings(true);
    const PlayResult phoneTiming = player.play(kSwingingLesson, kPhoneSolution, true);
    EXPECT_NE(drawn.fault(kSwingingLesson, phoneTiming).find("lies under the candy's way"),
              std::string::npos)
        << "the phone's timing lets the candy go over the words there";
  }
  GeneratedLevel lesson;
  lesson.text = kSwingingLesson;
  lesson.solution = kPhoneSolution;
  lesson.teaching = true;
  std::ostringstream log;
  std::vector<std::string> faults;
  ASSERT_TRUE(DeviceCheck(generatedResourceFolder(), log)
                  .check(1, BoxRules::kMovingRules, {lesson}, faults));
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0], "") << log.str();
}

// A wheel lesson: the rope let out past the candy's first place and cut. The
// long stroke a hint's viewer reads crosses the rope near the hub, and the
// candy falls with nearly the whole rope, past a star: from the rules that
// take short strokes on, the check finds the hint cut across the middle.
TEST(DeviceCheckTest, AHintMayCutAcrossTheRopesMiddleWhereNoLongStrokeWins) {
  GeneratedLevel lesson;
  lesson.text =
      "<?xml version='1.0'?><level><settings><map width='320' height='480'/>"
      "<gameDesign special='0' zoviPhysicsSpeed='1'/></settings><objects>"
      "<candy x='206' y='127'/><grab x='231' y='79' length='57' radius='-1' wheel='true'/>"
      "<tutorial06 x='176' y='79' angle='0' locale='en' special='0'/>"
      "<star x='251' y='260'/><star x='199' y='291'/><star x='253' y='206'/>"
      "<target x='192' y='396'/></objects></level>";
  lesson.solution = *LevelAction::parseList("wheel0:30@160 wheel0:60@348 cut0@438");
  lesson.teaching = true;
  for (const int rules : {BoxRules::kDeviceRules - 1, BoxRules::kDeviceRules}) {
    SCOPED_TRACE(rules);
    std::ostringstream log;
    std::vector<std::string> faults;
    ASSERT_TRUE(DeviceCheck(generatedResourceFolder(), log).check(6, rules, {lesson}, faults));
    ASSERT_EQ(faults.size(), 1u);
    // (By those rules the drop's three stars refuse this lesson after its hint.)
    EXPECT_EQ(faults[0].find("no hint wins") == std::string::npos, rules >= BoxRules::kDeviceRules)
        << log.str();
  }
}

// A puzzle the drop never wins on the phone, where the level was made, but
// wins at one moment on the retina phone (whose rope and wheel steps are
// the retina values): the check judges the drop on every device.
TEST(DeviceCheckTest, TheDropIsJudgedOnEveryDevice) {
  GeneratedLevel puzzle;
  puzzle.text =
      "<?xml version='1.0'?><level><settings><map width='320' height='480'/>"
      "<gameDesign special='0' zoviPhysicsSpeed='1'/></settings><objects>"
      "<candy x='253' y='195'/><grab x='180' y='112' length='112' radius='-1'/>"
      "<grab x='168' y='156' length='83' radius='-1' wheel='true'/>"
      "<star x='267' y='298'/><star x='57' y='305'/><star x='145' y='361'/>"
      "<target x='248' y='430'/></objects></level>";
  puzzle.solution = *LevelAction::parseList("cut0@15 wheel1:60@130 wheel1:30@242 cut1@301");
  {
    LevelPlayer phone(generatedResourceFolder());
    ASSERT_TRUE(phone.ready()) << phone.error();
    phone.setBox(6);
    EXPECT_EQ(KeepRules(phone).drops(puzzle.text).wins, 0);
  }
  std::ostringstream log;
  std::vector<std::string> faults;
  ASSERT_TRUE(DeviceCheck(generatedResourceFolder(), log)
                  .check(6, BoxRules::kDeviceRules, {puzzle}, faults));
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("the drop wins it"), std::string::npos) << log.str();
}

}  // namespace
