// The level builder: what a level file becomes on each device, the element
// kinds of later parts built as stand-ins without a report, and the safe
// forms of bad files.

#include <string>

#include "GameSceneFixture.h"
#include "classes/level/GameObjectSpecial.h"
#include "classes/level/mechanisms/BoxGapContainer.h"
#include "classes/level/mechanisms/Ghost.h"
#include "classes/level/mechanisms/PollenDrawer.h"
#include "classes/level/mechanisms/RotatedCircle.h"
#include "classes/level/mechanisms/Transporter.h"
#include "classes/level/objects/Bubble.h"
#include "classes/level/objects/Grab.h"
#include "classes/level/objects/LightBulb.h"
#include "classes/level/objects/Spikes.h"
#include "classes/level/objects/Star.h"
#include "kiln/MaterialPoint.h"
#include "tillerkit/base/Diagnostics.h"

namespace {

class GameSceneBuilderTest : public GameSceneTest {};

// A small level: a candy on a rope, an auto-grab hook, a star with a
// fraction in its x, a turned spike bar and the creature.
const std::string kInventoryLevel = levelText(
    "<candy x='100' y='150'/>"
    "<grab x='100' y='50' length='70' radius='-1'/>"
    "<grab x='250' y='60' radius='40'/>"
    "<star x='100' y='250'/>"
    "<star x='120.7' y='300' timeout='3'/>"
    "<spike2 x='200' y='350' size='2' angle='90'/>"
    "<target x='160' y='420'/>");

// Positions and the map scale with the device scale, and the tall screen
// moves the level down 88 and stretches it to 1136. The map doubles on a
// tablet too (and quadruples on a retina tablet), as its positions do: a
// map kept at the file's size would leave the doubled candy off the map.
TEST_F(GameSceneBuilderTest, ALevelFileBecomesItsObjectsAtTheDevicesScale) {
  const struct {
    const char* device;
    float scale;
    float offset;
    Vector map;
  } cases[] = {
      {"phone", 1, 0, {320, 480}},           {"retina", 2, 0, {640, 960}},
      {"tall", 2, 88, {640, 1136}},          {"tablet", 2, 0, {640, 960}},
      {"retina-tablet", 4, 0, {1280, 1920}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    launchScene(c.device);
    AssertionCapture reports;
    GameScene& level = build(kInventoryLevel);
    EXPECT_EQ(reports.count(), 0);
    const float s = c.scale;
    auto place = [&](float x, float y) { return Vector{x * s, y * s + c.offset}; };
    EXPECT_NEAR(level.mapWidth, c.map.x, 1e-3);
    EXPECT_NEAR(level.mapHeight, c.map.y, 1e-3);
    expectNear(level.candy->matPoint->pos, place(100, 150));
    expectNear(level.getTargetPos(), place(160, 420));
    expectNear(level.support->position(), place(160, 420));

    ASSERT_EQ(count(level.bungees), 2);
    Grab* rope = at<Grab>(level.bungees, 0);
    ASSERT_TRUE(rope->zovi);
    EXPECT_EQ(rope->zovi->tail.get(), level.candy->matPoint.get());
    EXPECT_TRUE(rope->zovi->bungeeAnchor->isPinned());
    expectNear(rope->zovi->bungeeAnchor->pin(), place(100, 50));
    Grab* grab = at<Grab>(level.bungees, 1);
    EXPECT_FALSE(grab->zovi);
    EXPECT_FLOAT_EQ(grab->radius, 40 * s);
    expectNear(grab->position(), place(250, 60));

    // Stars bob up and down by a few units from where the file puts them;
    // fractions in the file are dropped before scaling.
    ASSERT_EQ(count(level.stars), 2);
    const Vector stars[] = {place(100, 250), place(120, 300)};
    for (int i = 0; i < 2; ++i) {
      EXPECT_FLOAT_EQ(at<Star>(level.stars, i)->x, stars[i].x);
      EXPECT_NEAR(at<Star>(level.stars, i)->y, stars[i].y, 6.01f);
    }
    EXPECT_FLOAT_EQ(at<Star>(level.stars, 1)->timeout, 3);
    ASSERT_EQ(count(level.spikes), 1);
    EXPECT_FLOAT_EQ(at<Spikes>(level.spikes, 0)->rotation, 90);
    expectNear(at<Spikes>(level.spikes, 0)->position(), place(200, 350));
    EXPECT_EQ(level.twoParts, 2);
    EXPECT_FALSE(level.noCandy);
    EXPECT_EQ(delegate.reloads, 1);
    delegate.reloads = 0;
  }
}

// Every element kind lands in its list, those of later parts as stand-ins,
// and a level using them loads without a report.
TEST_F(GameSceneBuilderTest, EveryElementKindIsBuiltWithoutAReport) {
  launchScene();
  AssertionCapture reports;
  GameScene& level = build(
      levelText("<candy x='160' y='100'/>"
                "<lightBulb x='60' y='80' bulbNumber='first' litRadius='90'/>"
                "<grab x='60' y='20' length='40' radius='-1' bindBulb='true' bulbNumber='first'/>"
                "<grab x='160' y='30' length='50' radius='-1' path='RC32' moveSpeed='40'/>"
                "<gravitySwitch x='20' y='20'/>"
                "<spike1 x='10' y='300' size='1'/><spike3 x='50' y='300' size='3' toggled='false'/>"
                "<spike4 x='90' y='300' size='4' toggled='2'/>"
                "<electro x='130' y='300' size='5' onTime='1'/>"
                "<bubble x='100' y='200'/><pump x='20' y='200' angle='30'/>"
                "<rocket x='40' y='200' angle='0' impulse='3' time='1'/>"
                "<sock x='60' y='250' group='1'/><sock x='260' y='250' group='1'/>"
                "<bouncer1 x='80' y='260' size='1'/><bouncer2 x='200' y='260' size='2'/>"
                "<load x='30' y='30'/><rotatedCircle x='200' y='200' size='40' handleAngle='90'/>"
                "<lantern x='250' y='150'/><ghost x='250' y='300' radius='50' bubble='true'/>"
                "<hiddenElement x='30' y='400'/>"
                "<transporter x='160' y='380' width='40' length='200' velocity='30' type='manual'/>"
                "<steamTube x='300' y='300' angle='0'/><gap x='10' y='470' radius='20' index='1'/>"
                "<wind angle='90' power='100'/><hidden01 x='50' y='50' drawing='3'/>"
                "<target x='160' y='420'/>"));
  EXPECT_EQ(reports.count(), 0) << (reports.count() ? reports.messages()[0] : "");
  EXPECT_EQ(count(level.lightBulbs), 1);
  ASSERT_EQ(count(level.bungees), 2);
  LightBulb* bulb = at<LightBulb>(level.lightBulbs, 0);
  EXPECT_EQ(at<Grab>(level.bungees, 0)->zovi->tail.get(), bulb->matPoint.get());
  EXPECT_EQ(at<Grab>(level.bungees, 0)->candyNumber, BindableGameObject::FIRST_LIGHT_BULB);
  ASSERT_TRUE(level.gravityButton);
  EXPECT_EQ(count(level.spikes), 4);
  // Without "toggled", or "false", a bar is of no group; every bar answers
  // the level.
  EXPECT_EQ(at<Spikes>(level.spikes, 0)->getToggled(), -1);
  EXPECT_EQ(at<Spikes>(level.spikes, 1)->getToggled(), -1);
  EXPECT_EQ(at<Spikes>(level.spikes, 2)->getToggled(), 2);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(at<Spikes>(level.spikes, i)->delegate, &level);
  EXPECT_TRUE(at<Spikes>(level.spikes, 3)->electro);
  for (const Ref<DynamicArray>* list :
       {&level.bubbles, &level.pumps, &level.rockets, &level.loads, &level.rotatedCircles,
        &level.ghosts, &level.hiddenElements, &level.transporters, &level.tubes, &level.drawings}) {
    EXPECT_EQ(count(*list), 1);
  }
  EXPECT_EQ(count(level.socks), 2);
  EXPECT_EQ(count(level.bouncers), 2);
  EXPECT_EQ(Lantern::getAllLanterns()->count(), 1);
  EXPECT_NE(level.boxGaps->getChild(1), nullptr);
  EXPECT_EQ(at<Ghost>(level.ghosts, 0)->possibleStatesMask, Ghost::GHOST | Ghost::BUBBLE);
  RotatedCircle* disc = at<RotatedCircle>(level.rotatedCircles, 0);
  EXPECT_EQ(disc->operating, -1);
  EXPECT_EQ(disc->circlesArray, level.rotatedCircles.get());
  expectNear(disc->handle1, Vector{200, 160});
  // The wind of 100 turned down adds to the gravity of 784.
  EXPECT_NEAR(globalGravity.x, 0, 1e-3);
  EXPECT_NEAR(globalGravity.y, 884, 1e-3);
  // A circular path of 16 points marks every second segment, then closes.
  ASSERT_TRUE(level.pollenDrawer);
  // Each segment's dots name the path point they start from.
  std::vector<int> segments;
  for (const PollenDrawer::Pollen& dot : level.pollenDrawer->pollens) {
    if (segments.empty() || segments.back() != dot.parentIndex) segments.push_back(dot.parentIndex);
  }
  ASSERT_EQ(segments.size(), 9u);
  EXPECT_EQ(segments[1], 2);
  EXPECT_EQ(segments.back(), 0);
}

// A two-part level ties hooks of part "L" to the left half and the others
// to the right; the whole candy is made but out of play.
TEST_F(GameSceneBuilderTest, ATwoPartLevelTiesEachHookToItsHalf) {
  launchScene();
  GameScene& level = build(levelText(
      "<candyL x='100' y='150'/><candyR x='220' y='150'/>"
      "<grab x='100' y='50' length='70' radius='-1' part='L'/>"
      "<grab x='220' y='50' length='70' radius='-1'/>"
      "<target x='160' y='420'/>",
      "<map width='320' height='480'/><gameDesign zoviPhysicsSpeed='1' twoParts='true'/>"));
  ASSERT_TRUE(level.candyL);
  ASSERT_TRUE(level.candyR);
  EXPECT_EQ(level.twoParts, 0);
  EXPECT_TRUE(level.noCandy);
  EXPECT_EQ(at<Grab>(level.bungees, 0)->zovi->tail.get(), level.candyL->matPoint.get());
  EXPECT_EQ(at<Grab>(level.bungees, 1)->zovi->tail.get(), level.candyR->matPoint.get());
  EXPECT_EQ(at<Grab>(level.bungees, 1)->candyNumber, BindableGameObject::CANDY_RIGHT);
}

// Bad values are reported and their element skipped or left without a rope;
// the rest of the level is built.
TEST_F(GameSceneBuilderTest, BadElementsAreReportedAndTheRestIsBuilt) {
  const struct {
    const char* what;
    std::string element;
  } cases[] = {
      {"a gap index above 63", "<gap x='10' y='10' radius='20' index='64'/>"},
      {"a negative gap index", "<gap x='10' y='10' radius='20' index='-1'/>"},
      {"a hook bound to a missing bulb",
       "<grab x='60' y='20' length='40' radius='-1' bindBulb='true' bulbNumber='third'/>"},
      {"a drawing outside the collection", "<hidden02 x='50' y='50' drawing='22'/>"},
  };
  launchScene();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AssertionCapture reports;
    GameScene& level = build(levelText("<candy x='160' y='100'/>" + c.element +
                                       "<star x='160' y='200'/><target x='160' y='420'/>"));
    EXPECT_EQ(reports.count(), 1);
    EXPECT_EQ(count(level.stars), 1);
    EXPECT_EQ(level.boxGaps->childsCount(), 0);
    EXPECT_EQ(count(level.drawings), 0);
    for (Object* hook : *level.bungees) EXPECT_FALSE(static_cast<Grab*>(hook)->zovi);
  }
}

// A document that cannot be played builds nothing.
TEST_F(GameSceneBuilderTest, ALevelWithoutItsCreatureIsNotBuilt) {
  launchScene();
  AssertionCapture reports;
  GameScene& level = build(levelText("<candy x='160' y='100'/><star x='160' y='200'/>"));
  EXPECT_EQ(reports.count(), 1);
  EXPECT_FALSE(level.candy);
  EXPECT_FALSE(level.stars);
  EXPECT_EQ(delegate.reloads, 0);
  root.map = nullptr;
  level.show();
  EXPECT_EQ(reports.count(), 2);
  EXPECT_FALSE(level.candy);
}

}  // namespace
