// A tablet shows the level centred on its screen, its pictures at the art's
// scale and its buttons with the centred layout: the drawn checks find each
// picture where the screen shows it, so a star by the map's right side is
// inside the map there as on the phone, and a disc that reaches under the
// buttons on the phone does so on a tablet too. Words may not lie where the
// candy swings before the player acts; a light bulb's glow is light, not a
// picture a star lies under.

#include "DrawnLayout.h"

#include <gtest/gtest.h>

#include "support/GeneratedFolders.h"

namespace {

std::string drawnLevel(const std::string& objects) {
  return "<?xml version='1.0'?><level><settings><map width='320' height='480'/>"
         "<gameDesign zoviPhysicsSpeed='1'/></settings><objects>"
         "<candy x='190' y='90'/><grab x='110' y='90' length='80' radius='-1'/>"
         "<target x='234' y='440'/>" +
         objects + "</objects></level>";
}

class DrawnLayoutTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DrawnLayoutTest, PicturesAreJudgedWhereTheScreenShowsThem) {
  LevelPlayer player(generatedResourceFolder(), GetParam());
  ASSERT_TRUE(player.ready()) << player.error();
  player.setBox(1);
  DrawnLayout drawn(player);
  EXPECT_EQ(drawn.fault(drawnLevel("<star x='292' y='250'/>")), "");
  EXPECT_NE(drawn.fault(drawnLevel("<rotatedCircle x='260' y='100' size='60' handleAngle='0'/>"))
                .find("under the screen's buttons"),
            std::string::npos);
  const std::string words =
      "' text='Cut the rope when it swings' width='200' special='0' locale='en'/>";
  EXPECT_NE(drawn.fault(drawnLevel("<tutorialText x='40' y='150" + words))
                .find("where the candy or a rope goes"),
            std::string::npos);
  EXPECT_EQ(drawn.fault(drawnLevel("<tutorialText x='40' y='300" + words)), "");
  EXPECT_EQ(drawn.fault(drawnLevel("<lightBulb x='60' y='300' bulbNumber='first' litRadius='150'/>"
                                   "<grab x='60' y='260' length='38' radius='-1' bindBulb='true' "
                                   "bulbNumber='first'/><star x='130' y='330'/>")),
            "");
}

// Moving things are judged by where they go, on every device: words that the
// candy's rise in a bubble passes over (the star on the rise taken), words
// under a pump's puff or a steam plume, a star under the gaps' mouse; a pump
// whose picture reaches past the middle of the box's side wall (a phone's
// map reaches under the walls, a tablet's stands between them).
TEST_P(DrawnLayoutTest, MovingThingsAreJudgedWhereTheyGo) {
  LevelPlayer player(generatedResourceFolder(), GetParam());
  ASSERT_TRUE(player.ready()) << player.error();
  player.setBox(2);
  DrawnLayout drawn(player);
  const auto faultOf = [&](const std::string& text, const PlayResult& played = PlayResult{}) {
    return drawn.fault(text, played);
  };
  const std::string words =
      "' text='Tap the bubble to pop it' width='200' special='0' locale='en'/>";
  const std::string narrow =
      "' text='Tap the bubble to pop it' width='140' special='0' locale='en'/>";
  // The candy hangs at the left; cut, it falls through its star into the
  // bubble and rises back past where it hung, up to the words.
  const auto rising = [](const std::string& more) {
    return "<?xml version='1.0'?><level><settings><map width='320' height='480'/>"
           "<gameDesign zoviPhysicsSpeed='1'/></settings><objects>"
           "<candy x='80' y='210'/><grab x='80' y='140' length='70' radius='-1'/>"
           "<bubble x='80' y='340'/><star x='80' y='275'/><target x='234' y='440'/>" +
           more + "</objects></level>";
  };
  const std::string underRise = rising("<tutorialText x='30' y='70" + words);
  const PlayResult rise = player.play(underRise, {{LevelAction::Kind::Cut, 0, 30}}, true);
  ASSERT_GE(rise.bubbleFrame, 0);
  EXPECT_NE(faultOf(underRise, rise).find("lies under the candy's rise in a bubble"),
            std::string::npos)
      << faultOf(underRise, rise);
  EXPECT_EQ(faultOf(underRise), "") << "without the play only the swing is known";
  const std::string aside = rising("<tutorialText x='150' y='70" + narrow);
  EXPECT_EQ(faultOf(aside, player.play(aside, {{LevelAction::Kind::Cut, 0, 30}}, true)), "");
  const struct {
    std::string objects;
    const char* fault;
  } cases[] = {
      {"<pump x='130' y='370' angle='-90'/><tutorialText x='40' y='300" + words, "a pump's puff"},
      {"<steamTube x='130' y='380' angle='0'/><tutorialText x='40' y='300" + words,
       "a steam plume"},
      {"<gap x='120' y='330' activeTime='3.0' angle='0' index='1' radius='45'/>"
       "<star x='120' y='270'/>",
       "the gaps' mouse"},
  };
  for (const auto& c : cases) {
    EXPECT_NE(faultOf(drawnLevel(c.objects)).find(std::string("lies under ") + c.fault),
              std::string::npos)
        << c.objects << " -> " << faultOf(drawnLevel(c.objects));
  }
  const std::string walled = faultOf(drawnLevel("<pump x='290' y='300' angle='180'/>"));
  const bool tablet = std::string(GetParam()).find("tablet") != std::string::npos;
  EXPECT_EQ(walled.find("is cut by the box's side wall") != std::string::npos, !tablet) << walled;
  EXPECT_EQ(faultOf(drawnLevel("<pump x='280' y='300' angle='180'/>")), "");
  drawn.judgeMovingThings(false);
  EXPECT_EQ(faultOf(drawnLevel("<pump x='290' y='300' angle='180'/>")), "")
      << "a box made by older rules";
}

// By the lesson rules a rope's hook is judged by the picture the scene
// draws for it: a fixed hook on a slider's rail is drawn over the rail (it
// looks like a second knob), a helicopter hook on the top bar's line
// reaches under the screen's buttons. As the round picture of a plain hook
// (older rules), neither is.
TEST_P(DrawnLayoutTest, HooksAreJudgedAsTheSceneDrawsThem) {
  LevelPlayer player(generatedResourceFolder(), GetParam());
  ASSERT_TRUE(player.ready()) << player.error();
  player.setBox(10);
  DrawnLayout drawn(player);
  const auto alone = [](const std::string& objects) {
    return "<?xml version='1.0'?><level><settings><map width='320' height='480'/>"
           "<gameDesign zoviPhysicsSpeed='1'/></settings><objects>" +
           objects + "<target x='167' y='439'/></objects></level>";
  };
  const std::string onRail = alone(
      "<candy x='88' y='149'/><grab x='132' y='85' length='75' radius='-1'/>"
      "<grab x='40' y='85' length='78' radius='-1' moveLength='145' moveOffset='0'/>");
  const std::string underButtons = alone(
      "<candy x='236' y='104'/><grab x='233' y='55' length='43' radius='-1' helicopter='true'/>");
  EXPECT_EQ(drawn.fault(onRail), "");
  EXPECT_EQ(drawn.fault(underButtons), "");
  drawn.judgeHooksAsDrawn(true);
  EXPECT_NE(drawn.fault(onRail).find("grab at 132,85 is drawn over grab at 40,85"),
            std::string::npos)
      << drawn.fault(onRail);
  EXPECT_NE(drawn.fault(underButtons).find("grab at 233,55 lies under the screen's buttons"),
            std::string::npos)
      << drawn.fault(underButtons);
  const std::string lower = alone(
      "<candy x='236' y='154'/><grab x='233' y='90' length='63' radius='-1' helicopter='true'/>");
  EXPECT_EQ(drawn.fault(lower), "");
}

INSTANTIATE_TEST_SUITE_P(Devices, DrawnLayoutTest,
                         ::testing::Values("phone", "retina", "tablet", "retina-tablet"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
