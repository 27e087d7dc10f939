// Conveyor belts in small levels stepped headless: an automatic belt carries
// a hook with the candy and, wrapping it, cuts the candy's other ropes; a
// manual belt follows a finger and takes what a belt taken earlier left on
// it; the later-taken belt is drawn on top. On a map that fits the screen
// and on one that scrolls.

#include <initializer_list>
#include <iterator>
#include <string>

#include "GameSceneFixture.h"
#include "MapCases.h"
#include "classes/level/mechanisms/Transporter.h"
#include "classes/level/objects/Bubble.h"
#include "classes/level/objects/Grab.h"
#include "classes/level/objects/LightBulb.h"
#include "classes/level/objects/Star.h"
#include "platform/gl/GLRecorder.h"
#include "platform/gl/ScopedGL.h"
#include "tillerkit/base/MathHelpers.h"

namespace {

class GameSceneBeltTest : public GameSceneTest, public testing::WithParamInterface<MapCase> {
protected:
  void SetUp() override { launchScene(); }

  void runFor(float seconds) {
    const float end = scene->levelTime + seconds;
    while (scene->levelTime < end - 0.001f) scene->update(0);
  }
  std::string place(float x, float y) const {
    return "x='" + std::to_string(x) + "' y='" + std::to_string(GetParam().top + y) + "'";
  }
  // A belt laid right from its base, 30 wide.
  std::string belt(float x, float y, float length, const std::string& more) const {
    return "<transporter " + place(x, y) + " width='30' length='" + std::to_string(length) +
           "' angle='0' " + more + "/>";
  }
  void buildLevel(const std::string& elements) {
    build(levelText(elements + "<target " + place(300, 440) + "/>", GetParam().settings));
  }
  // The opening flight over a taller map takes the touches until it is over.
  void waitForTouches() {
    for (int i = 0; i < 600 && scene->ignoreTouches; ++i) scene->update(0);
    ASSERT_FALSE(scene->ignoreTouches);
    EXPECT_EQ(scene->camera->pos.y > 0, top() > 0);  // whether the map has scrolled
  }
  // A candy hanging at the top left, out of the belts' way.
  std::string hangingCandy() const {
    return "<candy " + place(20, 60) + "/><grab " + place(20, 20) + " length='40' radius='-1'/>";
  }
  Transporter* beltAt(int i) const { return at<Transporter>(scene->transporters, i); }
  Grab* hook(int i) const { return at<Grab>(scene->bungees, i); }
  // Touches at level points, as the screen shows them.
  void touch(bool (GameScene::*handle)(float, float, int), Vector level, int index = 0) {
    const Vector screen = vectSub(level, scene->camera->pos);
    EXPECT_TRUE((scene.get()->*handle)(screen.x, screen.y, index));
  }
  void drag(Vector from, std::initializer_list<Vector> through, int index = 0) {
    touch(&GameScene::touchDown, from, index);
    for (Vector to : through) touch(&GameScene::touchMove, to, index);
    touch(&GameScene::touchUp, std::data(through)[through.size() - 1], index);
  }
  float top() const { return GetParam().top; }
};

TEST_P(GameSceneBeltTest, AnAutomaticBeltCarriesAHookAndTheCandyOnItsRope) {
  buildLevel(belt(40, 80, 240, "velocity='60' direction='forward'") + "<candy " + place(100, 150) +
             "/><grab " + place(100, 80) + " length='70' radius='-1'/>");
  ASSERT_EQ(beltAt(0)->boundObjects().size(), 1U);
  const float start = hook(0)->x;
  runFor(1);
  EXPECT_NEAR(hook(0)->x, start + 60, 1);  // 60 a second to the right
  EXPECT_NEAR(hook(0)->y, top() + 80, 0.01);
  EXPECT_GT(scene->candy->matPoint->pos.x, start + 30);
  EXPECT_FALSE(scene->noCandy);
}

TEST_P(GameSceneBeltTest, AHookWrappingRoundTheEndTakesTheCandyFromItsOtherRopes) {
  buildLevel(belt(100, 80, 100, "velocity='120' direction='forward'") + "<candy " +
             place(150, 160) + "/><grab " + place(190, 80) + " length='80' radius='-1'/><grab " +
             place(40, 60) + " length='140' radius='-1'/>");
  ASSERT_EQ(beltAt(0)->boundObjects().size(), 1U);
  runFor(0.05f);
  EXPECT_EQ(hook(1)->candyNumber, 0) << "not wrapped yet";
  runFor(0.1f);
  EXPECT_LT(hook(0)->x, 120) << "back at the base end";
  EXPECT_EQ(hook(0)->candyNumber, 0);
  EXPECT_EQ(hook(0)->zovi->cut, -1);
  EXPECT_EQ(hook(1)->candyNumber, -1);
  EXPECT_NE(hook(1)->zovi->cut, -1);
}

TEST_P(GameSceneBeltTest, ADraggedBeltTakesWhatAnEarlierTakenBeltLeftOnIt) {
  // A star on a manual belt that crosses another manual belt at x 200 and
  // an automatic one at x 260.
  buildLevel(belt(40, 300, 240, "velocity='0' type='manual'") + "<star " + place(100, 300) +
             "/><transporter " + place(200, 380) +
             " width='30' length='160' angle='90' velocity='0' type='manual'/>" + hangingCandy());
  waitForTouches();
  auto* star = at<Star>(scene->stars, 0);
  Transporter* across = nullptr;
  Transporter* along = nullptr;
  for (int i = 0; i < 2; ++i) (beltAt(i)->rotation == 0 ? across : along) = beltAt(i);
  ASSERT_TRUE(along != nullptr && across != nullptr);
  ASSERT_TRUE(along->carries(star));

  const float x = star->x;
  drag(Vector{60, top() + 300}, {Vector{160, top() + 300}});
  EXPECT_NEAR(star->x, x + 100, 0.01);
  EXPECT_FALSE(scene->dragging[0]) << "a finger on a belt does not cut";
  EXPECT_TRUE(along->carries(star)) << "the other belt has not moved";
  runFor(0.1f);
  // Taken at the first move, carried from the second on.
  drag(Vector{200, top() + 360}, {Vector{200, top() + 350}, Vector{200, top() + 340}});
  EXPECT_TRUE(across->carries(star));
  EXPECT_FALSE(along->carries(star));
  EXPECT_NEAR(star->y, top() + 290, 0.01);
}

TEST_P(GameSceneBeltTest, WhatAnAutomaticBeltCarriesStaysOnIt) {
  // A manual belt and a standing automatic one cross under a star.
  buildLevel(belt(40, 300, 240, "velocity='0' type='manual'") + "<star " + place(160, 300) +
             "/><transporter " + place(160, 380) +
             " width='30' length='160' angle='90' velocity='0'/>" + hangingCandy());
  auto* star = at<Star>(scene->stars, 0);
  ASSERT_TRUE(scene->findTransporterForObject(star) != nullptr);
  EXPECT_TRUE(scene->findTransporterForObject(star)->isManual()) << "at load the manual belt wins";
  runFor(0.05f);
  EXPECT_TRUE(scene->autoTransportersOwnObject(star)) << "a running belt takes what it covers";
  waitForTouches();
  drag(Vector{100, top() + 300}, {Vector{130, top() + 300}});
  EXPECT_TRUE(scene->autoTransportersOwnObject(star));
  EXPECT_NEAR(star->x, 160, 0.01);
}

// What leaves play leaves its belt: a timed star that runs out, a bubble
// that takes the candy. A bubble that takes a light bulb rides on.
TEST_P(GameSceneBeltTest, WhatLeavesPlayLeavesItsBeltButABulbsBubbleRidesOn) {
  // A standing belt under a timed star, a bubble around the hanging candy
  // and a bubble around a bulb hanging from a hook.
  buildLevel(belt(20, 200, 280, "velocity='0'") + "<star " + place(60, 200) +
             " timeout='0.2'/><bubble " + place(160, 200) + "/><candy " + place(160, 200) +
             "/><grab " + place(160, 140) + " length='60' radius='-1'/><bubble " + place(260, 200) +
             "/><lightBulb " + place(260, 200) + " bulbNumber='first' litRadius='60'/><grab " +
             place(260, 140) + " length='60' radius='-1' bindBulb='true' bulbNumber='first'/>");
  Transporter* carrier = beltAt(0);
  auto* star = at<Star>(scene->stars, 0);
  auto* candysBubble = at<Bubble>(scene->bubbles, 0);
  auto* bulbsBubble = at<Bubble>(scene->bubbles, 1);
  ASSERT_TRUE(carrier->carries(star));
  ASSERT_TRUE(carrier->carries(candysBubble));
  ASSERT_TRUE(carrier->carries(bulbsBubble));
  waitForTouches();  // stars wait for the opening flight
  runFor(0.3f);
  EXPECT_EQ(count(scene->stars), 0) << "the star ran out";
  EXPECT_FALSE(carrier->carries(star));
  EXPECT_EQ(scene->candyBubble, candysBubble);
  EXPECT_FALSE(carrier->carries(candysBubble));
  auto* bulb = at<LightBulb>(scene->lightBulbs, 0);
  ASSERT_NE(bulb, nullptr);
  EXPECT_EQ(bulb->bubble(), bulbsBubble);
  EXPECT_TRUE(carrier->carries(bulbsBubble));
}

TEST_P(GameSceneBeltTest, TheManualBeltTakenLastIsDrawnOnTop) {
  // Two manual belts crossing at (160, 240); the level's first one tinted red.
  buildLevel(belt(40, 240, 240, "velocity='0' type='manual'") + "<transporter " + place(160, 360) +
             " width='30' length='240' angle='90' velocity='0' type='manual'/>" + hangingCandy());
  waitForTouches();
  Transporter* red = at<Transporter>(scene->transporters, 0);
  red->color = RGBAColor{1, 0, 0, 1};
  // Red alone at the crossing: no green; the other belt's band has some.
  const auto greenAtCrossing = [&] {
    const RgbaImage image = drawn([&] {
      scene->camera->applyCameraTransformation();
      scene->drawTransporters();
      scene->camera->cancelCameraTransformation();
    });
    const Vector crossing = vectSub(Vector{160, top() + 240}, scene->camera->pos);
    return image.at(static_cast<int>(crossing.x), static_cast<int>(crossing.y))[1];
  };
  const auto take = [&](Vector level) {
    runFor(0.05f);  // later than the last grab
    drag(level, {level});
  };
  take(Vector{160, top() + 330});
  EXPECT_GT(greenAtCrossing(), 8) << "the upright belt on top";
  take(Vector{60, top() + 240});
  EXPECT_LE(greenAtCrossing(), 8) << "the red belt on top";
}

INSTANTIATE_TEST_SUITE_P(Maps, GameSceneBeltTest, testing::ValuesIn(kMapCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
