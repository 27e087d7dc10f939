// Steam tubes in small levels stepped headless: the valve cycles the
// strengths, and the column lifts a candy above an upright tube or pushes it
// along a turned one, on a map that fits the screen and on one that scrolls.

#include <numbers>
#include <string>

#include "GameSceneFixture.h"
#include "MapCases.h"
#include "classes/level/mechanisms/SteamTube.h"
#include "kiln/ConstraintedPoint.h"
#include "tillerkit/base/MathHelpers.h"

namespace {

class GameSceneSteamTubeTest : public GameSceneTest, public testing::WithParamInterface<MapCase> {
protected:
  void SetUp() override { launchScene(); }

  void runFor(float seconds) {
    const float end = scene->levelTime + seconds;
    while (scene->levelTime < end - 0.001f) scene->update(0);
  }
  std::string place(float x, float y) const {
    return "x='" + std::to_string(x) + "' y='" + std::to_string(GetParam().top + y) + "'";
  }
  void buildTube(int angle, float candyX, float candyY) {
    build(levelText("<candy " + place(candyX, candyY) + "/><steamTube " + place(160, 300) +
                        " angle='" + std::to_string(angle) + "'/><target " + place(40, 420) + "/>",
                    GetParam().settings));
  }
  SteamTube* tube() const { return at<SteamTube>(scene->tubes, 0); }
  Vector candyAt() const { return scene->candy->matPoint->pos; }
};

TEST_P(GameSceneSteamTubeTest, ValveTapsCycleTheStrengthAfterAShortDelay) {
  buildTube(0, 40, 60);
  EXPECT_EQ(tube()->steamState, SteamTube::WEAK);
  EXPECT_EQ(tube()->steamFront->childsCount() + tube()->steamBack->childsCount(), 7);
  const Vector valve = vectSub(vectAdd(tube()->position(), Vector{0, 28}), scene->camera->pos);
  EXPECT_FALSE(scene->handleSteamTubeTouch(valve.x + 40, valve.y, 0));
  for (int expected : {SteamTube::MEDIUM, SteamTube::STRONG, SteamTube::WEAK}) {
    ASSERT_TRUE(scene->handleSteamTubeTouch(valve.x, valve.y, 0));
    runFor(0.1f);
    EXPECT_NE(tube()->steamState, expected);  // not yet
    runFor(0.1f);
    EXPECT_EQ(tube()->steamState, expected);
  }
  EXPECT_EQ(scene->candySteamedSteps, 0);  // the candy fell far from the column
}

TEST_P(GameSceneSteamTubeTest, AnUprightColumnHoldsTheCandyAboveTheNozzle) {
  buildTube(0, 163, 200);
  const Vector valve = vectSub(vectAdd(tube()->position(), Vector{0, 28}), scene->camera->pos);
  scene->handleSteamTubeTouch(valve.x, valve.y, 0);  // medium: 94 high
  runFor(3);
  EXPECT_NEAR(candyAt().x, tube()->x, 2.5);  // drawn to within a quarter of the column
  EXPECT_LT(candyAt().y, tube()->y);
  EXPECT_GT(candyAt().y, tube()->y - 140);
  EXPECT_GT(scene->candySteamedSteps, 100);  // held in the column most of the time
}

TEST_P(GameSceneSteamTubeTest, ASidewaysColumnPushesAlongItsAxisOnly) {
  buildTube(90, 170, 300);  // blows right, the candy just right of the nozzle
  runFor(0.3f);
  EXPECT_GT(candyAt().x, 175);
  EXPECT_GT(scene->candySteamedSteps, 0);
  EXPECT_GT(candyAt().y, 300 + GetParam().top);  // gravity still wins downwards
}

// A column that is not upright pushes along its axis only, with a quarter
// of the lift when it blows straight sideways and half otherwise; with
// gravity turned over, the tube pointing down is the upright one.
TEST_P(GameSceneSteamTubeTest, TurnedColumnsPushAlongTheirAxisWithAShareOfTheLift) {
  const struct {
    int angle;
    bool turnedOver;  // the gravity switch pressed
    float share;
  } cases[] = {{0, false, 1},     {90, false, 0.25f}, {270, false, 0.25f}, {180, false, 0.5f},
               {45, false, 0.5f}, {0, true, 0.5f},    {180, true, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.angle) + (c.turnedOver ? " turned over" : ""));
    build(levelText("<candy " + place(40, 60) + "/><steamTube " + place(160, 300) + " angle='" +
                        std::to_string(c.angle) + "'/><gravitySwitch " + place(280, 60) +
                        "/><target " + place(40, 420) + "/>",
                    GetParam().settings));
    if (c.turnedOver) scene->onButtonPressed(0);
    // A step of the candy at rest far from the column, then one at rest 20
    // up the column on its axis: the difference is the steam's push.
    const double a = c.angle * std::numbers::pi / 180;
    const Vector up = vectRotate(Vector{0, -1}, a);
    ConstraintedPoint& point = *scene->candy->matPoint;
    const auto stepFrom = [&](Vector at) {
      point.pos = point.prevPos = at;
      point.v = Vector{};
      scene->update(0);
      return vectSub(point.pos, at);
    };
    const Vector fall = stepFrom(Vector{40, GetParam().top + 60});
    const Vector moved = stepFrom(vectAdd(tube()->position(), vectMult(up, 20)));
    // The lift, less the candy's own speed along the axis, damped 5 times
    // in an upright column and 75 times in any other.
    const float along = vectDot(point.v, up);
    const float damping = c.share == 1 ? 5 : 75;
    const float push = (32 * c.share - along / damping) * GameScene::STEP;
    EXPECT_NEAR(moved.x - fall.x, up.x * push, 1e-3f);
    EXPECT_NEAR(moved.y - fall.y, up.y * push, 1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(Maps, GameSceneSteamTubeTest, testing::ValuesIn(kMapCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
