// Lanterns in small levels stepped headless: the candy falls into one, all
// of them show it, and a tap lets it out of the tapped one, on a map that
// fits the screen and on a taller one that scrolls.

#include <string>

#include "GameSceneFixture.h"
#include "MapCases.h"
#include "classes/level/mechanisms/Lantern.h"
#include "tillerkit/base/MathHelpers.h"

namespace {

class GameSceneLanternTest : public GameSceneTest, public testing::WithParamInterface<MapCase> {
protected:
  void SetUp() override { launchScene(); }

  void runFor(float seconds) {
    const float end = scene->levelTime + seconds;
    while (scene->levelTime < end - 0.001f) scene->update(0);
  }
  // A free candy above a lantern, a second lantern off to the left.
  void buildTwoLanterns() {
    const float t = GetParam().top;
    const auto at = [&](float x, float y) {
      return "x='" + std::to_string(x) + "' y='" + std::to_string(t + y) + "'";
    };
    build(levelText("<candy " + at(160, 100) + "/><lantern " + at(160, 220) + "/><lantern " +
                        at(60, 300) + "/><target " + at(260, 420) + "/>",
                    GetParam().settings));
  }
  Lantern* lantern(int i) const { return Lantern::getAllLanterns()->objectAs<Lantern>(i); }
  // A tap on the screen where the level point shows.
  bool tapAt(Vector level) {
    const Vector screen = vectSub(level, scene->camera->pos);
    return scene->handleLanternTouch(screen.x, screen.y);
  }
  ConstraintedPoint* candyPoint() const { return scene->candy->matPoint.get(); }
};

TEST_P(GameSceneLanternTest, TheCandyFallsInAndComesOutOfTheTappedLantern) {
  buildTwoLanterns();
  runFor(1);
  EXPECT_EQ(scene->camera->pos.y > 0, GetParam().top > 0);  // whether the map has scrolled
  ASSERT_TRUE(scene->isCandyInLantern);
  EXPECT_EQ(Lantern::capturedCandy(), candyPoint());
  EXPECT_EQ(lantern(0)->lanternState, Lantern::HOLDING);
  EXPECT_EQ(lantern(1)->lanternState, Lantern::HOLDING);
  runFor(0.5f);
  EXPECT_TRUE(scene->isCandyInLantern);  // still held, no gravity

  // Far from both: nothing. On the second: the candy comes out there.
  EXPECT_FALSE(tapAt(vectAdd(lantern(1)->position(), Vector{0, 60})));
  ASSERT_TRUE(tapAt(lantern(1)->position()));
  runFor(0.2f);
  EXPECT_FALSE(scene->isCandyInLantern);
  EXPECT_EQ(Lantern::capturedCandy(), nullptr);
  EXPECT_NEAR(candyPoint()->pos.x, lantern(1)->x, 1);
  EXPECT_GT(candyPoint()->pos.y, lantern(1)->y);  // falling again
  EXPECT_FLOAT_EQ(scene->candy->scaleX, 0.71f);

  // A second tap before the lanterns are ready again does nothing.
  EXPECT_FALSE(tapAt(lantern(1)->position()));
}

TEST_P(GameSceneLanternTest, ACapturedStartHidesTheCandyInEveryLantern) {
  const float t = GetParam().top;
  build(levelText("<candy x='160' y='" + std::to_string(t + 100) + "'/><lantern x='60' y='" +
                      std::to_string(t + 300) + "' candyCaptured='true'/><target x='260' y='" +
                      std::to_string(t + 420) + "'/>",
                  GetParam().settings));
  EXPECT_TRUE(scene->isCandyInLantern);
  runFor(0.5f);
  EXPECT_NEAR(candyPoint()->pos.x, 60, 0.01);
  EXPECT_EQ(scene->candy->color.a, 0);
}

INSTANTIATE_TEST_SUITE_P(Maps, GameSceneLanternTest, testing::ValuesIn(kMapCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
