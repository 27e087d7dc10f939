#include <string>

#include "GameSceneFixture.h"
#include "classes/level/effects/BounceFlash.h"
#include "classes/level/mechanisms/BoxGapContainer.h"
#include "classes/level/objects/Spikes.h"
#include "classes/level/objects/Star.h"
#include "kiln/MaterialPoint.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/ToggleButton.h"

namespace {

class GameSceneSuperpowersTest : public GameSceneTest {
protected:
  void SetUp() override { launchScene(); }

  // A level whose candy hangs at (x, y) from a hook straight above it.
  GameScene& buildWithCandyAt(float x, float y) {
    const std::string at = "x='" + std::to_string(x) + "' y='" + std::to_string(y) + "'";
    return build(levelText("<candy " + at + "/><grab x='" + std::to_string(x) +
                           "' y='10' length='40' radius='-1'/><target x='160' y='420'/>"));
  }

  static Ref<ToggleButton> hudButton() {
    auto picture = [] { return Image::createWithResIDQuad(GameScene::STAR_RESOURCE, 0); };
    return create<ToggleButton>(picture(), picture(), picture(), picture(), 2);
  }
};

TEST_F(GameSceneSuperpowersTest, SwitchingOnNeedsTheCandyAwayFromTheMapEdges) {
  const struct {
    float x;
    float y;
    bool allowed;
  } cases[] = {{14, 200, false},  {15, 200, true},  {305, 200, true},
               {306, 200, false}, {160, 14, false}, {160, 15, true}};
  for (const auto& c : cases) {
    GameScene& scene = buildWithCandyAt(c.x, c.y);
    scene.candy->matPoint->pos = Vector{c.x, c.y};
    EXPECT_EQ(scene.toggleSuperpowers(), c.allowed) << c.x << "," << c.y;
    EXPECT_EQ(scene.activeSuperPower, c.allowed ? 5 : 0);
    EXPECT_EQ(scene.superpowerUsed, c.allowed);
  }
  GameScene& scene = buildWithCandyAt(160, 200);
  scene.noCandy = true;
  EXPECT_FALSE(scene.toggleSuperpowers());
}

TEST_F(GameSceneSuperpowersTest, OnAndOffChangeTheLevelsLookAndTellTheController) {
  GameScene& scene = build(kPlainLevel);
  ASSERT_TRUE(scene.toggleSuperpowers());
  EXPECT_EQ(delegate.activations, 1);
  EXPECT_NE(scene.decalsLayer->getChildWithName("bounds"), nullptr);
  BaseElement* dim = scene.decalsLayer->getChildWithName("dim");
  ASSERT_NE(dim, nullptr);
  EXPECT_TRUE(dim->visible);
  EXPECT_FALSE(scene.target->visible);
  EXPECT_TRUE(scene.targetex->visible);

  ASSERT_TRUE(scene.toggleSuperpowers());
  EXPECT_EQ(scene.activeSuperPower, 0);
  EXPECT_EQ(delegate.deactivations, 1);
  EXPECT_EQ(scene.decalsLayer->getChildWithName("bounds"), nullptr);
  for (int i = 0; i < 25; ++i) scene.update(GameScene::STEP);
  EXPECT_FALSE(dim->visible) << "faded out and hidden";
  EXPECT_TRUE(scene.superpowerUsed) << "the level stays boosted for the records";
}

// Leaving a level switches the booster off through the HUD button when
// there is one, and without a button all the same.
TEST_F(GameSceneSuperpowersTest, EndingTheLevelSwitchesTheBoosterOffWithOrWithoutAButton) {
  for (const bool withButton : {true, false}) {
    Ref<ToggleButton> button = withButton ? hudButton() : nullptr;
    delegate = RecordingSceneDelegate{};
    delegate.superpowerButton = button.get();
    GameScene& scene = build(kPlainLevel);
    scene.onButtonPressed(2);
    ASSERT_EQ(scene.activeSuperPower, 5);
    if (button) button->toggle();  // the player's press showed "on"
    scene.disableAllSuperpowers();
    EXPECT_EQ(scene.activeSuperPower, 0) << withButton;
    EXPECT_EQ(delegate.deactivations, 1) << withButton;
    EXPECT_EQ(scene.decalsLayer->getChildWithName("bounds"), nullptr) << withButton;
    if (button) {
      EXPECT_FALSE(button->on()) << "the button shows off again";
    }
  }
}

TEST_F(GameSceneSuperpowersTest, ARefusedPressFlipsTheButtonBack) {
  Ref<ToggleButton> button = hudButton();
  delegate.superpowerButton = button.get();
  GameScene& scene = build(kPlainLevel);
  scene.noCandy = true;
  button->toggle();  // the press
  scene.onButtonPressed(2);
  EXPECT_EQ(scene.activeSuperPower, 0);
  EXPECT_FALSE(button->on());
}

// The switch turns the vertical pull over and back and keeps the wind's
// sideways push, whatever the wind adds to the pull.
TEST_F(GameSceneSuperpowersTest, TheGravitySwitchTurnsThePullOverAndBackInAnyWind) {
  const struct {
    const char* wind;
    Vector gravity;
  } cases[] = {{"", {0, 784}},
               {"<wind power='100' angle='90'/>", {0, 884}},
               {"<wind power='60' angle='0'/>", {60, 784}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wind);
    GameScene& scene = build(levelText(std::string(c.wind) +
                                       "<candy x='160' y='150'/><grab x='160' y='50' "
                                       "length='70' radius='-1'/><target x='160' y='420'/>"));
    ASSERT_NEAR(globalGravity.x, c.gravity.x, 0.01f);
    ASSERT_NEAR(globalGravity.y, c.gravity.y, 0.01f);
    scene.onButtonPressed(0);
    EXPECT_NEAR(globalGravity.x, c.gravity.x, 0.01f);
    EXPECT_NEAR(globalGravity.y, -c.gravity.y, 0.01f);
    EXPECT_FALSE(scene.gravityNormal);
    scene.onButtonPressed(0);
    EXPECT_NEAR(globalGravity.y, c.gravity.y, 0.01f);
    EXPECT_TRUE(scene.gravityNormal);
    scene.onButtonPressed(7);
    EXPECT_NEAR(globalGravity.y, c.gravity.y, 0.01f);
  }
}

// A finger held 100 beside the hanging candy pushes it away at full
// strength, 70 * (1 - 100 / 200) a second, from the first step after 0.3 s;
// before that it does not push at all.
TEST_F(GameSceneSuperpowersTest, TheFingerForcePushesAtFullStrengthOnceAFingerIsDownFor03s) {
  GameScene& scene = build(kPlainLevel);
  runFor(2);  // the candy comes to rest under its hook
  ASSERT_TRUE(scene.toggleSuperpowers());
  const Vector candy = scene.candy->matPoint->pos;
  const Vector finger = vectSub(Vector{candy.x - 100, candy.y}, scene.camera->pos);
  ASSERT_TRUE(scene.touchDown(finger.x, finger.y, 0));
  while (scene.antimagnetTime + GameScene::STEP <= 0.3f) scene.update(0);
  const float before = scene.candy->matPoint->pos.x;
  EXPECT_NEAR(before, candy.x, 0.05f) << "no push in the first 0.3 s";
  scene.update(0);
  EXPECT_NEAR(scene.candy->matPoint->pos.x - before, 35 * GameScene::STEP, 0.05f);
}

// Few spikes glow in three layers, many in one; electric spikes that are
// off do not glow.
TEST_F(GameSceneSuperpowersTest, SpikesGlowInFewerLayersWhenThereAreMany) {
  for (const int bars : {3, 9, 10}) {
    std::string elements;
    for (int i = 0; i < bars; ++i) {
      elements += "<spike1 x='" + std::to_string(40 + 25 * i) + "' y='300' size='1' angle='0'/>";
    }
    elements +=
        "<candy x='160' y='150'/><grab x='160' y='50' length='70' radius='-1'/>"
        "<target x='160' y='420'/>";
    GameScene& scene = build(levelText(elements));
    ASSERT_TRUE(scene.toggleSuperpowers());
    auto* bar = at<Spikes>(scene.spikes, 0);
    ASSERT_NE(bar, nullptr);
    BaseElement* glow = bar->getChildWithName("bounds");
    ASSERT_NE(glow, nullptr) << bars;
    EXPECT_EQ(glow->childsCount(), bars < 10 ? 3 : 1) << bars;
  }
}

// The forced tutorial ends with the press of the booster button, even a
// press that could not switch the booster on.
TEST_F(GameSceneSuperpowersTest, TheBoosterButtonEndsTheForcedTutorial) {
  GameScene& scene = build(kPlainLevel);
  EXPECT_FALSE(scene.isForcedSPUsing()) << "not the tutorial's level";
  scene.forceSpUsing = true;
  scene.ignoreTouches = true;
  scene.blackView = create<BaseElement>();
  scene.addChild(scene.blackView);
  scene.noCandy = true;
  scene.onButtonPressed(2);
  EXPECT_EQ(scene.activeSuperPower, 0);
  EXPECT_FALSE(scene.isForcedSPUsing());
  EXPECT_FALSE(scene.ignoreTouches);
  EXPECT_EQ(scene.blackView, nullptr);
}

TEST_F(GameSceneSuperpowersTest, SwitchingOnFreesTheCandyFromTheMouse) {
  GameScene& scene = build(levelText(
      "<candy x='100' y='60'/><gap x='100' y='200' index='1' angle='0' radius='40' "
      "activeTime='1.5'/><gap x='250' y='200' index='2' angle='0' radius='40' activeTime='1.5'/>"
      "<target x='260' y='420'/>"));
  for (int i = 0; i < 100 && !scene.boxGaps->isHoldingCandy(); ++i) scene.update(0);
  ASSERT_TRUE(scene.boxGaps->isHoldingCandy());
  ASSERT_TRUE(scene.toggleSuperpowers());
  EXPECT_FALSE(scene.boxGaps->isHoldingCandy());
}

// With the magnet on, a star near enough to the candy flies to it.
TEST_F(GameSceneSuperpowersTest, TheCandyMagnetPullsTheStarsWithinItsReach) {
  const struct {
    float starX;
    bool pulled;
  } cases[] = {{160 + 40, true}, {160 + 84, true}, {160 + 86, false}, {160 + 140, false}};
  for (const auto& c : cases) {
    GameScene& scene =
        build(levelText("<candy x='160' y='150'/><grab x='160' y='50' length='100' radius='-1'/>"
                        "<star x='" +
                        std::to_string(c.starX) + "' y='150'/><target x='160' y='420'/>"));
    scene.activateCandyMagnet();
    EXPECT_TRUE(scene.isActiveCandyMagnet());
    scene.candy->matPoint->pos = scene.candy->matPoint->prevPos = Vector{160, 150};
    scene.update(GameScene::STEP);
    auto* star = at<Star>(scene.stars, 0);
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->isMagnetForCandy, c.pulled) << c.starX;
  }
}

// A candy that reaches the map's edge with the field on bounces off it with
// a flash facing the edge.
TEST_F(GameSceneSuperpowersTest, AnEdgeBounceFlashesAtTheEdge) {
  GameScene& scene = buildWithCandyAt(160, 200);
  ASSERT_TRUE(scene.toggleSuperpowers());
  ConstraintedPoint* point = scene.candy->matPoint.get();
  point->prevPos = Vector{12, 300};
  point->pos = Vector{8, 300};
  scene.handleBoundsSuperpowerBounce(point);
  ASSERT_TRUE(scene.bounceFlash->isEnabled());
  step(*scene.bounceFlash, 6);  // near the pulse's brightest
  const RgbaImage shown = drawn([&] { scene.bounceFlash->draw(); });
  const std::uint8_t* atEdge = shown.at(15, 300);
  EXPECT_GT(atEdge[0] + atEdge[1] + atEdge[2], 300);
  const std::uint8_t* away = shown.at(200, 300);
  EXPECT_EQ(away[0] + away[1] + away[2], 0);
}

}  // namespace
