// The hints of a level that no play wins with every star: a tablet ships the
// win with the most stars and names its stars in the box's hint-stars
// record; a phone ships none. A level whose win on the retina phone needs
// a cut far later than on the phone still gets its hint there.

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
// off its way, so a cut wins with one of the two stars.
constexpr const char* kLevel =
    "<?xml version='1.0'?><level><settings><map width='320' height='480'/>"
    "<gameDesign zoviPhysicsSpeed='1'/></settings><objects>"
    "<candy x='160' y='160'/><grab x='160' y='60' length='98' radius='-1'/>"
    "<star x='160' y='290'/><star x='40' y='420'/><target x='160' y='420'/>"
    "</objects></level>";

struct Case {
  const char* device;
  bool shipped;  // whether the one-star win becomes the hint
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.device; }

class HintRecorderTest : public ::testing::TestWithParam<Case> {};

TEST_P(HintRecorderTest, OnlyATabletSettlesForTheWinWithTheMostStars) {
  const Case c = GetParam();
  LevelPlayer player(generatedResourceFolder(), c.device);
  ASSERT_TRUE(player.ready()) << player.error();
  TempDir levels;
  TempDir hints;
  fs::create_directories(levels.file("solutions"));
  ASSERT_TRUE(writeFile(levels.file("3_1.xml"), kLevel));
  ASSERT_TRUE(writeFile(levels.file("solutions/3.txt"), "1 cut0@10\n"));
  // A stale claim of the level is replaced.
  ASSERT_TRUE(writeFile(levels.file("solutions/3-hints.txt"),
                        "1 " + std::string(c.device) + "=2 other=1\n"));
  player.setBox(3);
  std::ostringstream log;
  HintRecorder recorder(player, c.device, log, HintRecorder::Effort{2, 20});
  int missing = 0;
  int fewer = 0;
  ASSERT_TRUE(recorder.recordBox(3, levels.path(), hints.path(), missing, fewer)) << log.str();
  EXPECT_EQ(missing, c.shipped ? 0 : 1) << log.str();
  EXPECT_EQ(fewer, c.shipped ? 1 : 0);
  const std::string file =
      HintRecorder::deviceFolder(hints.path()) + "/" + LevelHint::fileName(2, 0);
  ASSERT_EQ(fs::exists(file), c.shipped);
  const auto record = SolutionFile::readHintStars(readFile(levels.file("solutions/3-hints.txt")));
  SolutionFile::HintStars claims = {{"other", 1}};
  if (c.shipped) claims[c.device] = 1;
  EXPECT_EQ(record.at(1), claims);
  if (!c.shipped) return;
  Ref<LevelHint> hint = create<LevelHint>(0, 2);
  ASSERT_TRUE(hint->loadFrom(file, "", ""));
  const PlayResult replay = player.replay(kLevel, *hint);
  EXPECT_TRUE(replay.won);
  EXPECT_EQ(replay.stars, 1);
}

INSTANTIATE_TEST_SUITE_P(Devices, HintRecorderTest,
                         ::testing::Values(Case{"phone", false}, Case{"retina", false},
                                           Case{"tablet", true}, Case{"retina-tablet", true}),
                         [](const auto& info) {
                           std::string name = info.param.device;
                           std::erase(name, '-');
                           return name;
                         });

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
}

}  // namespace
