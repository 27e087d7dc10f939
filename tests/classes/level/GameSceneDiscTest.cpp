// Rotating discs in small levels: a finger on a handle turns the disc and
// everything lying on it, and a disc overlapping a later one comes to the
// top of the pile while a copy keeps its old place for 0.2 s.

#include <cmath>
#include <numbers>
#include <string>

#include "GameSceneFixture.h"
#include "classes/level/mechanisms/RotatedCircle.h"
#include "classes/level/objects/Bubble.h"
#include "classes/level/objects/Bungee.h"
#include "classes/level/objects/Grab.h"
#include "tillerkit/base/MathHelpers.h"

namespace {

constexpr Vector kCentre{160, 240};

class GameSceneDiscTest : public GameSceneTest {
protected:
  void SetUp() override { launchScene(); }

  RotatedCircle* disc(int i) const { return at<RotatedCircle>(scene->rotatedCircles, i); }
  static Vector around(float radius, float degrees) {
    const double a = degrees * std::numbers::pi / 180.0;
    return Vector{kCentre.x + radius * static_cast<float>(std::cos(a)),
                  kCentre.y + radius * static_cast<float>(std::sin(a))};
  }
};

TEST_F(GameSceneDiscTest, AHandleTurnsTheDiscWithTheHookLyingOnIt) {
  struct Case {
    float degrees;  // where the finger moves the right handle to
    float turned;   // the disc's rotation then
  };
  const Case cases[] = {{30, 30}, {90, 90}, {-45, -45}, {170, 170}, {-170, -170}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    build(
        levelText("<candy x='210' y='330'/><grab x='210' y='240' length='80' radius='-1'/>"
                  "<rotatedCircle x='160' y='240' size='100' handleAngle='0' oneHandle='true'/>"
                  "<target x='300' y='440'/>"));
    const Vector handle = disc(0)->handle2;
    expectNear(handle, around(100, 0));
    EXPECT_TRUE(scene->touchDown(handle.x, handle.y, 0));
    EXPECT_FALSE(scene->dragging[0]);
    EXPECT_TRUE(disc(0)->isRightControllerActive());
    const Vector to = around(120, c.degrees);
    scene->touchMove(to.x, to.y, 0);
    EXPECT_NEAR(disc(0)->rotation, c.turned, 1e-3);
    expectNear(disc(0)->handle2, around(100, c.degrees));
    Grab* hook = at<Grab>(scene->bungees, 0);
    expectNear(hook->position(), around(50, c.degrees));
    expectNear(hook->zovi->bungeeAnchor->pos, hook->position());
    scene->touchUp(to.x, to.y, 0);
    EXPECT_EQ(disc(0)->operating, -1);
    EXPECT_FALSE(disc(0)->isRightControllerActive());
  }
}

// The left handle of a one-handled disc is hidden: a finger there cuts.
TEST_F(GameSceneDiscTest, AOneHandledDiscIgnoresItsHiddenHandle) {
  build(
      levelText("<candy x='40' y='60'/><rotatedCircle x='160' y='240' size='100' "
                "handleAngle='0' oneHandle='true'/><target x='300' y='440'/>"));
  EXPECT_TRUE(disc(0)->hasOneHandle());
  scene->touchDown(60, 240, 0);
  EXPECT_TRUE(scene->dragging[0]);
  EXPECT_EQ(disc(0)->operating, -1);
}

TEST_F(GameSceneDiscTest, AnOverlappedDiscComesToTheTopAndItsCopyGoes) {
  struct Case {
    const char* what;
    const char* later;  // the disc after the grabbed one
    bool toTop;
  };
  const Case cases[] = {
      {"overlapping", "<rotatedCircle x='260' y='240' size='60' handleAngle='0'/>", true},
      {"covered", "<rotatedCircle x='170' y='240' size='30' handleAngle='0'/>", false},
      {"apart", "<rotatedCircle x='300' y='60' size='30' handleAngle='0'/>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    build(levelText(std::string("<candy x='40' y='60'/>"
                                "<rotatedCircle x='160' y='240' size='100' handleAngle='90'/>") +
                    c.later + "<target x='300' y='440'/>"));
    RotatedCircle* grabbed = disc(0);
    scene->touchDown(grabbed->handle1.x, grabbed->handle1.y, 0);
    EXPECT_EQ(grabbed->operating, 0);
    EXPECT_EQ(scene->rotatedCircles->lastObject() == grabbed, c.toTop);
    EXPECT_EQ(count(scene->rotatedCircles), c.toTop ? 3 : 2);
    runFor(0.25f);  // the copy's 0.2 s are over
    EXPECT_EQ(count(scene->rotatedCircles), 2);
    EXPECT_EQ(scene->rotatedCircles->getObjectIndex(grabbed), c.toTop ? 1 : 0);
  }
}

// Two discs holding the same hook share it; neither shares with itself or
// with its own copy.
TEST_F(GameSceneDiscTest, DiscsHoldingTheSameHookShareIt) {
  build(
      levelText("<candy x='40' y='60'/><grab x='200' y='240' length='80' radius='-1'/>"
                "<rotatedCircle x='160' y='240' size='60' handleAngle='0'/>"
                "<rotatedCircle x='240' y='240' size='60' handleAngle='0'/>"
                "<target x='300' y='440'/>"));
  runFor(0.05f);
  EXPECT_TRUE(disc(0)->containsSameObjectWithCircle(*disc(1)));
  EXPECT_TRUE(disc(1)->containsSameObjectWithAnotherCircle());
  EXPECT_FALSE(disc(0)->containsSameObjectWithCircle(*disc(0)));
  EXPECT_FALSE(disc(0)->containsSameObjectWithCircle(*disc(0)->copyForFront()));
}

// A disc gathers the hooks within its drawn radius (plus 5) and the bubbles
// within it (plus 10), and a bubble under the drawn disc loses its shadow.
// The tablet draws the phone's pictures at twice the phone's positions, so
// its drawn radius is half the disc's radius in positions there.
TEST_F(GameSceneDiscTest, ADiscGathersWhatLiesOnItsDrawnPicture) {
  for (const DeviceCase& device : kDevices) {
    SCOPED_TRACE(device.profile);
    launchScene(device.profile);
    build(levelText(
        "<candy x='40' y='60'/><rotatedCircle x='160' y='240' size='60' handleAngle='90'/>"
        "<grab x='190' y='240' length='80' radius='-1'/><grab x='200' y='240' length='80' "
        "radius='-1'/><bubble x='160' y='265'/><bubble x='120' y='240'/>"
        "<target x='300' y='440'/>"));
    runFor(0.05f);
    RotatedCircle& circle = *disc(0);
    const float s = static_cast<float>(device.scale);
    const float drawn = circle.vinilHighlightL->width * 60 / 160;
    EXPECT_FLOAT_EQ(circle.sizeInPixels, drawn);
    const auto gathered = [&](const Ref<DynamicArray>& list, int i) {
      return circle.containedObjects->getObjectIndex(list->objectAtIndex(i)) != -1;
    };
    // Hooks 30 and 40 (times the scale) from the centre, bubbles 25 and 40.
    EXPECT_EQ(gathered(scene->bungees, 0), 30 * s <= drawn + 5 * s);
    EXPECT_EQ(gathered(scene->bungees, 1), 40 * s <= drawn + 5 * s);
    EXPECT_EQ(gathered(scene->bubbles, 0), 25 * s <= drawn + 10 * s);
    EXPECT_EQ(gathered(scene->bubbles, 1), 40 * s <= drawn + 10 * s);
    EXPECT_EQ(at<Bubble>(scene->bubbles, 0)->withoutShadow, 25 * s < drawn);
    EXPECT_EQ(at<Bubble>(scene->bubbles, 1)->withoutShadow, 40 * s < drawn);
  }
}

}  // namespace
