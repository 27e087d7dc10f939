// Box gaps in small levels stepped headless: the mouse visits the gaps in
// number order, catches the candy, carries it to the next gap and lets go
// when tapped, on a map that fits the screen and on one that scrolls.

#include <string>

#include "GameSceneFixture.h"
#include "MapCases.h"
#include "classes/level/mechanisms/BoxGap.h"
#include "classes/level/mechanisms/BoxGapContainer.h"
#include "tillerkit/base/MathHelpers.h"

namespace {

class GameSceneBoxGapTest : public GameSceneTest, public testing::WithParamInterface<MapCase> {
protected:
  void SetUp() override { launchScene(); }

  void runFor(float seconds) {
    const float end = scene->levelTime + seconds;
    while (scene->levelTime < end - 0.001f) scene->update(0);
  }
  template <class Test>
  bool runUntil(Test test, float seconds) {
    const float end = scene->levelTime + seconds;
    while (!test() && scene->levelTime < end) scene->update(0);
    return test();
  }
  std::string at(float x, float y) const {
    return "x='" + std::to_string(x) + "' y='" + std::to_string(GetParam().top + y) + "'";
  }
  // The candy falls past gap 1; gap 2 sits to the right.
  void buildTwoGaps(float activeTime) {
    const std::string time = "activeTime='" + std::to_string(activeTime) + "'";
    build(levelText("<candy " + at(100, 60) + "/><gap " + at(100, 200) +
                        " index='1' angle='0' radius='40' " + time + "/><gap " + at(250, 200) +
                        " index='2' angle='0' radius='40' " + time + "/><target " + at(260, 420) +
                        "/>",
                    GetParam().settings));
  }
  BoxGap* gap(int n) const { return dynamic_cast<BoxGap*>(scene->boxGaps->getChild(n)); }
  bool tapAt(Vector level) {
    const Vector screen = vectSub(level, scene->camera->pos);
    return scene->handleBoxGapTouch(screen.x, screen.y);
  }
  ConstraintedPoint* candyPoint() const { return scene->candy->matPoint.get(); }
};

TEST_P(GameSceneBoxGapTest, TheMouseCatchesTheCandyCarriesItOnAndLetsGoWhenTapped) {
  buildTwoGaps(1.5f);
  ASSERT_TRUE(runUntil([&] { return scene->boxGaps->isHoldingCandy(); }, 1.5f));
  EXPECT_EQ(scene->boxGaps->currentActiveGapIndex, 1);
  EXPECT_EQ(scene->camera->pos.y > 0, GetParam().top > 0);  // whether the map has scrolled
  EXPECT_TRUE(candyPoint()->disableGravity);

  // Held through the leaving, then out at gap 2 with the candy.
  ASSERT_TRUE(runUntil([&] { return scene->boxGaps->currentActiveGapIndex == 2; }, 3));
  ASSERT_TRUE(runUntil([&] { return gap(2)->isActive(); }, 1));
  EXPECT_TRUE(scene->boxGaps->isHoldingCandy());
  EXPECT_LT(vectDistance(candyPoint()->pos, gap(2)->position()), 40);

  EXPECT_FALSE(tapAt(vectAdd(gap(2)->position(), Vector{0, 80})));  // beyond the radius
  runFor(0.3f);                                                     // the bounce is over
  ASSERT_TRUE(tapAt(gap(2)->position()));
  EXPECT_FALSE(scene->boxGaps->isHoldingCandy());
  EXPECT_FALSE(candyPoint()->disableGravity);
  const float y = candyPoint()->pos.y;
  runFor(0.3f);
  EXPECT_GT(candyPoint()->pos.y, y);  // falls again
}

TEST_P(GameSceneBoxGapTest, TheMouseVisitsTheGapsInTurnSkippingMissingNumbers) {
  build(levelText("<gap " + at(60, 200) + " index='1' angle='0' radius='30' activeTime='0.3'/>" +
                      "<gap " + at(250, 200) +
                      " index='3' angle='90' radius='30' activeTime='0'/>" + "<candy " +
                      at(160, 60) + "/><grab " + at(160, 10) +
                      " length='40' radius='-1'/><target " + at(260, 420) + "/>",
                  GetParam().settings));
  ASSERT_TRUE(runUntil([&] { return scene->boxGaps->currentActiveGapIndex == 3; }, 3));
  ASSERT_TRUE(runUntil([&] { return scene->boxGaps->currentActiveGapIndex == 1; }, 3));
  EXPECT_FALSE(scene->boxGaps->isHoldingCandy());
}

INSTANTIATE_TEST_SUITE_P(Maps, GameSceneBoxGapTest, testing::ValuesIn(kMapCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
