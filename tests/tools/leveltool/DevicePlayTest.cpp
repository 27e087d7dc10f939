// A level plays the same on every device but the plain phone: the tablet
// takes the retina values of the level's constants (a bubble's lift, a
// pump's range, the candy's and the pump's boxes, a rope's segments, a bee's
// path), so its candy goes where the retina phone's goes, in the level's
// units. The retina tablet, at four times the positions, takes them twice
// over, with gravity and every force and speed the level gives.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

#include "FileText.h"
#include "LevelPlayer.h"
#include "SolutionFile.h"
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

// How far apart two ways of the candy come while it is in play on both
// (out of play it is far off the map, in the device's own units).
float farthestApart(const std::vector<Vector>& a, const std::vector<Vector>& b) {
  float farthest = 0;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    const float away =
        std::max({std::fabs(a[i].x), std::fabs(a[i].y), std::fabs(b[i].x), std::fabs(b[i].y)});
    if (away < 1000) farthest = std::max(farthest, std::hypot(a[i].x - b[i].x, a[i].y - b[i].y));
  }
  return farthest;
}

TEST(DevicePlayTest, TheTabletsTakeTheRetinaValuesAndPlayAsTheRetinaPhone) {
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
      {"a rocket flies the candy",
       {"<candy x='165' y='155'/><grab x='262' y='74' length='123' radius='-1'/>"
        "<rocket x='181' y='266' angle='-136' impulse='3' time='1.3'/>"
        "<target x='140' y='321'/>",
        {{Kind::Cut, 0, 60}}}},
  };
  const std::map<std::string, Played> retina = playOn("retina", levels);
  for (const std::string device : {"tablet", "retina-tablet"}) {
    const std::map<std::string, Played> other = playOn(device, levels);
    for (const auto& [name, plan] : levels) {
      SCOPED_TRACE(device + ", " + name);
      ASSERT_EQ(retina.count(name) + other.count(name), 2u);
      const Played& phone = retina.at(name);
      const Played& tablet = other.at(name);
      EXPECT_TRUE(phone.retinaValues);
      EXPECT_TRUE(tablet.retinaValues);
      ASSERT_GT(phone.path.size(), 100u);
      ASSERT_EQ(tablet.path.size(), phone.path.size()) << "the play ends at the same frame";
      EXPECT_LT(farthestApart(tablet.path, phone.path), 0.5f)
          << "the tablet's candy strays from the retina phone's";
    }
  }
}

// A wheel's turn is counted in the level's rope: the turning finger stays
// within the wheel's touch square (the retina phone's on the tablets, twice
// as large on the retina tablet), and each move winds a level unit, two on
// the phone, whose finger turns half as far: the wheel lets out or winds in
// as much of the level's rope as on the retina phone.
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

// How every shipped level's solution plays on a device: its candy's way in
// level units (out of play far off the map), and how it ends.
struct ShippedPlay {
  std::vector<Vector> path;
  bool won = false;
  int stars = 0;
};

std::map<std::string, ShippedPlay> shippedPlays(const std::string& device) {
  namespace fs = std::filesystem;
  std::map<std::string, ShippedPlay> plays;
  LevelPlayer player(generatedResourceFolder(), device);
  EXPECT_TRUE(player.ready()) << player.error();
  if (!player.ready()) return plays;
  const fs::path folder = LEVELTOOL_LEVELS;
  for (int box = 1; box <= 17; ++box) {
    player.setBox(box);
    std::vector<std::string> errors;
    const auto solutions = SolutionFile::readSolutions(
        readFile(folder / "solutions" / SolutionFile::solutionsName(box)), errors);
    for (const auto& [level, actions] : solutions) {
      const std::string name = std::to_string(box) + "_" + std::to_string(level);
      player.setLevel(level);
      const PlayResult result = player.play(readFile(folder / (name + ".xml")), actions, true);
      ShippedPlay& play = plays[name];
      play.won = result.won;
      play.stars = result.stars;
      for (const Vector& at : result.path) play.path.push_back(player.levelPoint(at));
    }
  }
  return plays;
}

// The retina tablet's level is the retina phone's at twice the size: the
// shipped levels' solutions end there as on the retina phone, won or lost
// with the same stars, the candy on the same way to within a level unit to
// the last frame. Not quite every level: what the two devices still round
// apart (a gravity switch, a ghost) may grow in a long play.
TEST(DevicePlayTest, TheRetinaTabletPlaysTheShippedLevelsAsTheRetinaPhone) {
  const auto phone = shippedPlays("retina");
  const auto tablet = shippedPlays("retina-tablet");
  ASSERT_EQ(phone.size(), tablet.size());
  ASSERT_GT(phone.size(), 400u);
  size_t otherEnd = 0;
  size_t strayed = 0;
  for (const auto& [name, play] : phone) {
    const ShippedPlay& other = tablet.at(name);
    if (other.won != play.won || other.stars != play.stars) ++otherEnd;
    if (farthestApart(play.path, other.path) > 1 || play.path.size() != other.path.size()) {
      ++strayed;
    }
  }
  EXPECT_LE(otherEnd, phone.size() / 100) << "levels ending otherwise";
  EXPECT_LE(strayed, phone.size() / 20) << "levels whose candy strays";
}

}  // namespace
