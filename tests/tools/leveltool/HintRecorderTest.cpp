// The hints of a level on every device win it with every star: a level that
// no play wins with every star gets no hint, on a phone or a tablet; a
// tablet's hint is found with the solution's timing stretched; a level whose
// win on the retina phone needs a cut far later than on the phone still
// gets its hint there, the same hint whatever the level's place in its box.

#include "HintRecorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "FileText.h"
#include "SolutionFile.h"
#include "support/GeneratedFolders.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The candy hangs over the creature through one star; the other star lies
// off its way, so a cut wins with one of the two stars only.
constexpr const char* kOneStarLevel =
    "<?xml version='1.0'?><level><settings><map width='320' height='480'/>"
    "<gameDesign zoviPhysicsSpeed='1'/></settings><objects>"
    "<candy x='200' y='160'/><grab x='200' y='60' length='98' radius='-1'/>"
    "<star x='200' y='290'/><star x='60' y='300'/><target x='200' y='420'/>"
    "</objects></level>";

class HintRecorderTest : public ::testing::TestWithParam<const char*> {};

TEST_P(HintRecorderTest, ALevelThatNoPlayWinsWithEveryStarGetsNoHint) {
  const std::string device = GetParam();
  LevelPlayer player(generatedResourceFolder(), device);
  ASSERT_TRUE(player.ready()) << player.error();
  TempDir levels;
  TempDir hints;
  fs::create_directories(levels.file("solutions"));
  ASSERT_TRUE(writeFile(levels.file("3_1.xml"), kOneStarLevel));
  ASSERT_TRUE(writeFile(levels.file("solutions/3.txt"), "1 cut0@10\n"));
  const std::string file =
      HintRecorder::deviceFolder(hints.path()) + "/" + LevelHint::fileName(2, 0);
  fs::create_directories(fs::path(file).parent_path());
  ASSERT_TRUE(writeFile(file, "an earlier form of the level's hint"));
  player.setBox(3);
  std::ostringstream log;
  HintRecorder recorder(player, device, log, HintRecorder::Effort{2, 20});
  int missing = 0;
  ASSERT_TRUE(recorder.recordBox(3, levels.path(), hints.path(), missing)) << log.str();
  EXPECT_EQ(missing, 1) << log.str();
  EXPECT_FALSE(fs::exists(file)) << "the old hint would no longer win";
}

INSTANTIATE_TEST_SUITE_P(Devices, HintRecorderTest, ::testing::Values("phone", "retina-tablet"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::erase(name, '-');
                           return name;
                         });

// The candy swings on its rope over the creature; the stars lie on the fall
// of a cut at the swing's far end. A solution timed for a device that swings
// it faster cuts too early: the cut comes later, the whole timing stretched.
constexpr const char* kSwingLevel =
    "<?xml version='1.0'?><level><settings><map width='320' height='480'/>"
    "<gameDesign zoviPhysicsSpeed='1'/></settings><objects>"
    "<candy x='200' y='150'/><grab x='160' y='60' length='80' radius='-1'/>"
    "<star x='120' y='240'/><star x='120' y='300'/><star x='120' y='355'/>"
    "<target x='120' y='420'/></objects></level>";

TEST(HintRecorderDeviceTest, ASolutionTooEarlyForTheDeviceGetsAHintOfItsTimingStretched) {
  LevelPlayer player(generatedResourceFolder(), "retina");
  ASSERT_TRUE(player.ready()) << player.error();
  player.setBox(1);
  const std::vector<LevelAction> early = {{LevelAction::Kind::Cut, 0, 56}};
  const PlayResult asTimed = player.play(kSwingLevel, early);
  ASSERT_FALSE(asTimed.won && asTimed.stars == 3);
  std::ostringstream log;
  HintRecorder recorder(player, "retina", log, HintRecorder::Effort{2, 20});
  const std::optional<HintRecorder::Recorded> recorded =
      recorder.record(kSwingLevel, early, 1, 1, 3);
  ASSERT_TRUE(recorded) << log.str();
  EXPECT_EQ(recorded->stars, 3);
  EXPECT_GT(recorded->actions.front().frame, early.front().frame);
  EXPECT_NE(log.str().find("stretched"), std::string::npos) << log.str();
}

// The candy, swung onto a rocket below it, flies up through the stars and
// drops to the creature. The rocket pushes by the level's impulse on every
// device, half as hard against the retina phone's doubled positions: there
// the cut that wins every star comes three seconds later than on the phone,
// later than a planned try makes its first action.
constexpr const char* kRocketLevel =
    "<?xml version='1.0'?><level><settings><map width='320' height='480'/>"
    "<gameDesign zoviPhysicsSpeed='1'/></settings><objects>"
    "<candy x='165' y='155'/><grab x='262' y='74' length='123' radius='-1'/>"
    "<rocket x='181' y='266' angle='-136' impulse='3' time='1.3'/>"
    "<star x='193' y='213'/><star x='238' y='223'/><star x='152' y='203'/>"
    "<target x='140' y='321'/></objects></level>";

TEST(HintRecorderDeviceTest, ARetinaWinNeedingALaterCutThanThePhonesIsFoundThere) {
  LevelPlayer player(generatedResourceFolder(), "retina");
  ASSERT_TRUE(player.ready()) << player.error();
  player.setBox(15);
  const std::vector<LevelAction> phone = {{LevelAction::Kind::Cut, 0, 28}};
  const PlayResult asOnThePhone = player.play(kRocketLevel, phone);
  ASSERT_FALSE(asOnThePhone.won && asOnThePhone.stars == 3);
  std::ostringstream log;
  HintRecorder recorder(player, "retina", log, HintRecorder::Effort{2, 200});
  const std::optional<HintRecorder::Recorded> recorded =
      recorder.record(kRocketLevel, phone, 15, 1, 3);
  ASSERT_TRUE(recorded) << log.str();
  EXPECT_EQ(recorded->stars, 3);
  EXPECT_TRUE(player.replay(kRocketLevel, *recorded->hint).won);
  EXPECT_NE(log.str().find("random player"), std::string::npos) << log.str();
  // The same hint whatever the level's place in its box: the device check
  // plays a level before the box is put in order.
  const std::optional<HintRecorder::Recorded> elsewhere =
      recorder.record(kRocketLevel, phone, 15, 9, 3);
  ASSERT_TRUE(elsewhere) << log.str();
  EXPECT_EQ(LevelAction::listText(elsewhere->actions), LevelAction::listText(recorded->actions));
}

}  // namespace
