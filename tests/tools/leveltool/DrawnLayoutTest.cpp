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

std::string level(const std::string& objects) {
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
  EXPECT_EQ(drawn.fault(level("<star x='292' y='250'/>")), "");
  EXPECT_NE(drawn.fault(level("<rotatedCircle x='260' y='100' size='60' handleAngle='0'/>"))
                .find("under the screen's buttons"),
            std::string::npos);
  const std::string words =
      "' text='Cut the rope when it swings' width='200' special='0' locale='en'/>";
  EXPECT_NE(drawn.fault(level("<tutorialText x='40' y='150" + words))
                .find("where the candy or a rope goes"),
            std::string::npos);
  EXPECT_EQ(drawn.fault(level("<tutorialText x='40' y='300" + words)), "");
  EXPECT_EQ(drawn.fault(level("<lightBulb x='60' y='300' bulbNumber='first' litRadius='150'/>"
                              "<grab x='60' y='260' length='38' radius='-1' bindBulb='true' "
                              "bulbNumber='first'/><star x='130' y='330'/>")),
            "");
}

INSTANTIATE_TEST_SUITE_P(Devices, DrawnLayoutTest,
                         ::testing::Values("phone", "tablet", "retina-tablet"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
