// A lesson's words are judged on each device against the candy's way as the
// device's hint takes it, the play that wins there. The retina phone's candy
// swings at its own pace against the level (its rope is quicker): the
// phone's earliest winning cut, played there at its own frame, lets the
// candy go early in its swing, over the words, where no winning play takes
// it.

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
    "<tutorialText x='5' y='200' special='0' width='140' locale='en' "
    "text='Cut when the candy swings over Gulpo.'/>"
    "<target x='232' y='440'/></objects></level>";
const std::vector<LevelAction> kPhoneSolution = {{LevelAction::Kind::Cut, 0, 95}};

TEST(DeviceCheckTest, ALessonsWordsAreJudgedAgainstTheWayOfTheDevicesHint) {
  {
    LevelPlayer player(generatedResourceFolder(), "retina");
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
