// A level with a disc, a moving hook's pollen trail, a ghost and the blue
// star drawn by the scene on the phone's canvas: each shows where it stands.
// The box gaps' mouse stands in its gap's hole, turned by the gap's angle.
// With GULPO_SCREENSHOTS naming a folder the picture is kept there as
// "mechanisms.png".

#include <cstdlib>
#include <string>

#include "GameSceneFixture.h"
#include "classes/level/mechanisms/Ghost.h"
#include "classes/level/mechanisms/HiddenElement.h"
#include "classes/level/mechanisms/PollenDrawer.h"
#include "platform/PngWriter.h"
#include "platform/RgbaImage.h"

namespace {

class GameSceneMechanismsPictureTest : public GameSceneTest {
protected:
  void SetUp() override { launchScene(); }
  // The average brightness of the square of that half side round (x, y).
  static double brightness(const RgbaImage& image, int cx, int cy, int half) {
    double sum = 0;
    int n = 0;
    for (int y = cy - half; y < cy + half; ++y) {
      for (int x = cx - half; x < cx + half; ++x) {
        const std::uint8_t* p = image.at(x, y);
        sum += (p[0] + p[1] + p[2]) / 3.0;
        ++n;
      }
    }
    return sum / n;
  }
  // The level drawn after `seconds`.
  RgbaImage drawnAfter(const std::string& elements, float seconds) {
    build(levelText(elements));
    runFor(seconds);
    return drawn([&] { scene->draw(); });
  }
  // How much the two pictures differ over the square of that half side round (x, y).
  static double difference(const RgbaImage& a, const RgbaImage& b, int cx, int cy, int half) {
    double sum = 0;
    int n = 0;
    for (int y = cy - half; y < cy + half; ++y) {
      for (int x = cx - half; x < cx + half; ++x) {
        for (int c = 0; c < 3; ++c) sum += std::abs(a.at(x, y)[c] - b.at(x, y)[c]);
        n += 3;
      }
    }
    return sum / n;
  }
};

TEST_F(GameSceneMechanismsPictureTest, EachMechanismShowsWhereItStands) {
  build(
      levelText("<candy x='110' y='200'/><grab x='110' y='130' length='60' radius='-1'/>"
                "<rotatedCircle x='110' y='130' size='70' handleAngle='20'/>"
                "<grab x='240' y='60' radius='30' path='-150,40' moveSpeed='40'/>"
                "<ghost x='240' y='300' radius='40' angle='-20' bouncer='true'/>"
                "<hiddenElement x='80' y='400'/><target x='260' y='430'/>"));
  const RgbaImage empty = drawn([&] { scene->draw(); });
  scene->touchDown(240, 300, 0);  // the ghost becomes a bouncer
  scene->touchUp(240, 300, 0);
  scene->activeSuperPower = 1;  // the blue star shows
  runFor(1.0f);
  ASSERT_EQ(at<Ghost>(scene->ghosts, 0)->ghostState, Ghost::BOUNCER);
  ASSERT_EQ(at<HiddenElement>(scene->hiddenElements, 0)->blueStarState, HiddenElement::SHOWN);
  ASSERT_GT(scene->pollenDrawer->pollenCount, 10);
  const RgbaImage image = drawn([&] { scene->draw(); });
  if (const char* folder = std::getenv("GULPO_SCREENSHOTS"); folder != nullptr && *folder) {
    writePng(std::string(folder) + "/mechanisms.png", image);
  }
  struct Place {
    const char* what;
    int x, y, half;
  };
  // The disc is there from the start; the bouncer and the star come.
  EXPECT_GT(paintedPixels(empty), 0);
  for (const Place& place :
       {Place{"disc", 60, 130, 6}, Place{"bouncer", 240, 300, 8}, Place{"blue star", 80, 400, 8}}) {
    SCOPED_TRACE(place.what);
    EXPECT_GT(brightness(image, place.x, place.y, place.half), 40);
  }
}

TEST_F(GameSceneMechanismsPictureTest, TheGapsMouseStandsInItsHoleTurnedByTheGapsAngle) {
  const std::string plain = "<candy x='60' y='150'/><grab x='60' y='60' length='70' radius='-1'/>";
  const std::string creature = "<target x='60' y='420'/>";
  // The mouse has come out and looks around; its body rises from the hole at
  // (180, 260) the way the gap's angle turns it, and nothing of it lies on
  // the hole's other side.
  const struct {
    int angle;
    int bodyX, bodyY;
    int otherX, otherY;
  } cases[] = {{0, 180, 225, 180, 305}, {90, 215, 260, 135, 260}, {-45, 155, 235, 212, 292}};
  const RgbaImage without = drawnAfter(plain + creature, 0.5f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    const RgbaImage with =
        drawnAfter(plain + "<gap x='180' y='260' index='1' angle='" + std::to_string(c.angle) +
                       "' radius='30' activeTime='9'/>" + creature,
                   0.5f);
    EXPECT_GT(difference(with, without, c.bodyX, c.bodyY, 5), 40);
    EXPECT_LT(difference(with, without, c.otherX, c.otherY, 5), 2);
  }
}

}  // namespace
