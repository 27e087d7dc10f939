// A level plays the same on every device whose level scale is the retina
// phone's: the tablet takes the retina values of the level's constants (a
// bubble's lift, a pump's range, the candy's and the pump's boxes, a rope's
// segments, a bee's path), so its candy goes where the retina phone's goes,
// in the level's units. The retina
// tablet, at four times the positions, takes the same retina values.

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "LevelPlayer.h"
#include "support/GeneratedFolders.h"
#include "tillerkit/base/DeviceFlags.h"

namespace {

using Kind = LevelAction::Kind;

std::string level(const std::string& objects) {
  return "<?xml version='1.0'?><level><settings><map width='320' height='480'/>"
         "<gameDesign zoviPhysicsSpeed='1'/></settings><objects>" +
         objects + "</objects></level>";
}

struct Played {
  std::vector<Vector> path;  // level units
  bool retinaValues = false;
};

// Each level played on the device, its candy's way in level units.
std::map<std::string, Played> playOn(
    const std::string& device,
    const std::map<std::string, std::pair<std::string, std::vector<LevelAction>>>& levels) {
  std::map<std::string, Played> played;
  LevelPlayer player(generatedResourceFolder(), device);
  EXPECT_TRUE(player.ready()) << player.error();
  if (!player.ready()) return played;
  player.setBox(2);
  for (const auto& [name, plan] : levels) {
    const PlayResult result = player.play(level(plan.first), plan.second, true);
    Played& p = played[name];
    p.retinaValues = levelTakesRetinaValues();
    for (const Vector& at : result.path) p.path.push_back(player.levelPoint(at));
  }
  return played;
}

TEST(DevicePlayTest, TheTabletsTakeTheRetinaValuesAndTheTabletPlaysAsTheRetinaPhone) {
  const std::map<std::string, std::pair<std::string, std::vector<LevelAction>>> levels = {
      {"a bubble lifts the candy",
       {"<candy x='160' y='150'/><grab x='160' y='70' length='80' radius='-1'/>"
        "<bubble x='160' y='300'/><target x='40' y='420'/>",
        {{Kind::Cut, 0, 10}, {Kind::Pop, 0, 150}}}},
      {"a pump blows the candy's picture box",
       {"<candy x='148' y='157'/><grab x='115' y='84' length='67' radius='-1'/>"
        "<pump x='72' y='147' angle='133'/><target x='219' y='431'/>",
        {{Kind::Pump, 0, 66}, {Kind::Cut, 0, 270}}}},
      {"a bee carries the hook",
       {"<candy x='160' y='200'/><grab x='160' y='100' length='90' radius='-1' "
        "path='60,0,0,40' moveSpeed='40'/><target x='40' y='420'/>",
        {{Kind::Cut, 0, 90}}}},
  };
  const std::map<std::string, Played> retina = playOn("retina", levels);
  const std::map<std::string, Played> tablet = playOn("tablet", levels);
  const std::map<std::string, Played> retinaTablet = playOn("retina-tablet", levels);
  for (const auto& [name, plan] : levels) {
    SCOPED_TRACE(name);
    ASSERT_EQ(retina.count(name) + tablet.count(name) + retinaTablet.count(name), 3u);
    const Played& phone = retina.at(name);
    const Played& plain = tablet.at(name);
    EXPECT_TRUE(phone.retinaValues);
    EXPECT_TRUE(plain.retinaValues);
    EXPECT_TRUE(retinaTablet.at(name).retinaValues);
    ASSERT_GT(phone.path.size(), 100u);
    ASSERT_EQ(plain.path.size(), phone.path.size()) << "the play ends at the same frame";
    float farthest = 0;
    for (size_t i = 0; i < phone.path.size(); ++i) {
      farthest = std::max(farthest, std::hypot(plain.path[i].x - phone.path[i].x,
                                               plain.path[i].y - phone.path[i].y));
    }
    EXPECT_LT(farthest, 0.5f) << "the tablet's candy strays from the retina phone's";
  }
}

// A wheel's turn is counted in the level's rope: the turning finger stays
// within the wheel's touch square (the retina phone's on the tablets), and
// the retina tablet's wheel winds a level unit a move where the phones wind
// two, so its finger turns twice as far: the wheel lets out or winds in as
// much of the level's rope as on the retina phone.
TEST(DevicePlayTest, AWheelWindsTheSameRopeOfTheLevelOnEveryDevice) {
  const std::string wheel =
      "<candy x='190' y='220'/><grab x='160' y='100' length='110' radius='-1' wheel='true'/>"
      "<target x='40' y='420'/>";
  const std::map<std::string, std::pair<std::string, std::vector<LevelAction>>> levels = {
      {"idle", {wheel, {{Kind::Cut, 0, 400}}}},
      {"wound in", {wheel, {{Kind::Wheel, 0, 10, {-40}}, {Kind::Cut, 0, 400}}}},
      {"let out", {wheel, {{Kind::Wheel, 0, 10, {40}}, {Kind::Cut, 0, 400}}}},
  };
  // How far the wheel moved the settled candy, just before the cut.
  const auto moved = [](const std::map<std::string, Played>& played, const std::string& name) {
    EXPECT_GT(played.at(name).path.size(), 399u);
    EXPECT_GT(played.at("idle").path.size(), 399u);
    if (played.at(name).path.size() < 400 || played.at("idle").path.size() < 400) return 0.0f;
    return played.at(name).path[399].y - played.at("idle").path[399].y;
  };
  const std::map<std::string, Played> retina = playOn("retina", levels);
  for (const std::string device : {"phone", "retina-tablet"}) {
    const std::map<std::string, Played> other = playOn(device, levels);
    ASSERT_EQ(other.size(), levels.size());
    for (const char* name : {"wound in", "let out"}) {
      SCOPED_TRACE(device + ", " + name);
      EXPECT_NEAR(moved(other, name), moved(retina, name), 4);
    }
  }
}

}  // namespace
