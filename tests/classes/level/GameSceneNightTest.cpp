// Night levels: the light bulbs step like the candy and knock it away, they
// light the creature and the stars (a star in the dark is not taken without
// a booster), the creature sleeps in the dark and wakes in the light, and
// the sleeping creature breathes while its letters float.

#include <cmath>
#include <string>

#include "GameSceneFixture.h"
#include "classes/level/objects/LightBulb.h"
#include "classes/level/objects/Sock.h"
#include "classes/level/objects/Star.h"
#include "kiln/ConstraintedPoint.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/visual/Image.h"

namespace {

constexpr int kSleeping = 11;
constexpr int kWaking = 12;

std::string night(const std::string& elements, const char* speed = "1") {
  return levelText(elements, std::string("<map width='320' height='480'/><gameDesign "
                                         "zoviPhysicsSpeed='") +
                                 speed + "' nightLevel='true'/>");
}

// A bulb at (x, y) lighting 60 around it.
std::string bulb(float x, float y, const char* number = "first") {
  return "<lightBulb x='" + std::to_string(x) + "' y='" + std::to_string(y) + "' bulbNumber='" +
         number + "' litRadius='60'/>";
}

// The candy and a bulb hanging far from the creature.
const std::string kHangingInTheDark =
    night("<candy x='250' y='100'/><grab x='250' y='40' length='60' radius='-1'/>" + bulb(40, 100) +
          "<grab x='40' y='40' length='60' radius='-1' bindBulb='true' bulbNumber='first'/>" +
          "<target x='160' y='420'/>");

class GameSceneNightTest : public GameSceneTest {
protected:
  void SetUp() override { launchScene(); }
  LightBulb* lamp(int i) const { return at<LightBulb>(scene->lightBulbs, i); }
  void moveLamp(int i, Vector to) const {
    ConstraintedPoint& point = *lamp(i)->matPoint;
    point.pos = point.prevPos = to;
  }
};

// A bulb falls as the candy does, at the level's rope speed, and its
// picture follows its point; near the candy it pushes the candy 34 away,
// unless it is travelling through a sock.
TEST_F(GameSceneNightTest, ABulbFallsLikeTheCandyAndKnocksItAway) {
  for (const char* speed : {"1", "1.5"}) {
    SCOPED_TRACE(speed);
    build(night("<candy x='60' y='100'/>" + bulb(260, 100) + "<target x='160' y='420'/>", speed));
    for (int i = 0; i < 20; ++i) scene->update(0);
    EXPECT_NEAR(lamp(0)->matPoint->pos.y, scene->candy->matPoint->pos.y, 1e-3f);
    EXPECT_GT(lamp(0)->matPoint->pos.y, 110);
    expectNear(lamp(0)->position(), lamp(0)->matPoint->pos);
  }
  for (const bool travelling : {false, true}) {
    SCOPED_TRACE(travelling ? "in a sock" : "free");
    build(night("<candy x='150' y='200'/>" + bulb(160, 200) +
                "<sock x='40' y='440' angle='0' group='0'/><target x='300' y='420'/>"));
    if (travelling) lamp(0)->targetSock = at<Sock>(scene->socks, 0);
    scene->update(0);
    const float apart = vectDistance(lamp(0)->matPoint->pos, scene->candy->matPoint->pos);
    if (travelling) {
      EXPECT_LT(apart, 12);
    } else {
      EXPECT_NEAR(apart, 34, 0.5f);
    }
    lamp(0)->targetSock = nullptr;
  }
}

// Within a bulb's lit radius the creature and the stars are lit, by either
// of two bulbs; a star in the dark is passed through unless a booster is on.
TEST_F(GameSceneNightTest, BulbsLightTheCreatureAndTheStarsThatCanBeTaken) {
  const std::string level = night(
      "<candy x='250' y='100'/><grab x='250' y='40' length='60' radius='-1'/>"
      "<star x='60' y='100'/><star x='60' y='300'/><star x='250' y='100'/>" +
      bulb(60, 140) + bulb(60, 260, "second") + "<target x='160' y='420'/>");
  for (const bool booster : {false, true}) {
    SCOPED_TRACE(booster ? "booster" : "no booster");
    build(level);
    Star* lit1 = at<Star>(scene->stars, 0);
    Star* lit2 = at<Star>(scene->stars, 1);
    Star* dark = at<Star>(scene->stars, 2);
    if (booster) {
      ASSERT_TRUE(scene->toggleSuperpowers());
    }
    moveLamp(0, {60, 140});
    moveLamp(1, {60, 260});
    scene->update(0);
    if (!booster) {
      EXPECT_TRUE(lit1->isLitByLightBulb());
      EXPECT_TRUE(lit2->isLitByLightBulb());
      EXPECT_FALSE(dark->isLitByLightBulb());
      EXPECT_FALSE(scene->isLitByLightBulb) << "the creature is in the dark";
    }
    // The candy hangs on the dark star.
    EXPECT_EQ(scene->starsCollected, booster ? 1 : 0);
    if (booster) continue;
    moveLamp(1, {160, 400});
    scene->update(0);
    EXPECT_TRUE(scene->isLitByLightBulb);
    EXPECT_FALSE(lit2->isLitByLightBulb()) << "no bulb reaches it now";
    EXPECT_TRUE(lit1->isLitByLightBulb());
  }
}

// In the dark the creature falls asleep with its two letters (the second in
// its pause); a bulb near it wakes it, upright again, letters hidden.
TEST_F(GameSceneNightTest, TheCreatureSleepsInTheDarkAndWakesInTheLight) {
  build(kHangingInTheDark);
  scene->update(0);
  ASSERT_TRUE(scene->sleep);
  EXPECT_EQ(scene->target->getCurrentTimelineIndex(), kSleeping);
  EXPECT_TRUE(scene->zz1->visible);
  EXPECT_EQ(scene->zz_state1, 0);
  EXPECT_EQ(scene->zz_state2, 4);
  EXPECT_FALSE(scene->zz2->visible) << "the second letter pauses first";
  for (int i = 0; i < 30; ++i) scene->update(0);
  EXPECT_TRUE(scene->sleep);

  scene->target->setPosition(lamp(0)->matPoint->pos);  // the bulb lights it there
  scene->update(0);
  EXPECT_FALSE(scene->sleep);
  EXPECT_EQ(scene->target->getCurrentTimelineIndex(), kWaking);
  EXPECT_FLOAT_EQ(scene->target->scaleX, 1);
  EXPECT_FLOAT_EQ(scene->target->scaleY, 1);
  EXPECT_FLOAT_EQ(scene->target->skewX, 0);
  EXPECT_FALSE(scene->zz1->visible);
  EXPECT_FALSE(scene->zz2->visible);
}

// The sleeping creature breathes through its two states of 0.9 s (its
// width, height and lean move together), and each letter rises, grows,
// turns and fades over 1.4 s, then pauses 0.4 s.
TEST_F(GameSceneNightTest, TheSleepingCreatureBreathesAndItsLettersFloat) {
  build(kHangingInTheDark);
  scene->update(0);
  ASSERT_TRUE(scene->sleep);
  // The letters' table: duration, scale, rotation and alpha (start, change).
  const struct {
    float duration;
    float scale[2];
    float rotation[2];
    float alpha[2];
  } letter[] = {{0.4f, {0.61f, 0.19f}, {29, -20}, {0, 1}},
                {0.3f, {0.8f, 0.09f}, {9, -11}, {1, 0}},
                {0.2f, {0.89f, 0.09f}, {-2, -11}, {1, 0}},
                {0.5f, {0.98f, -0.39f}, {-13, -20}, {1, -1}}};
  float lowest = 2;
  float highest = 0;
  for (int i = 0; i < 120; ++i) {
    scene->update(0);
    const Image& body = *scene->target;
    const float e = (body.scaleY - 0.96f) / 0.06f;  // how far through a breath
    EXPECT_NEAR(body.scaleX, 1 - 0.011f * e, 1e-4f) << i;
    EXPECT_NEAR(body.skewX, 0.03f * e, 1e-4f) << i;
    lowest = std::min(lowest, body.scaleY);
    highest = std::max(highest, body.scaleY);
    const int state = scene->zz_state1;
    const Image& first = *scene->zz1;
    ASSERT_EQ(first.visible, state != 4) << i;
    if (state == 4) continue;
    const auto& row = letter[state];
    const float t = scene->zz_time1 / row.duration;
    EXPECT_NEAR(first.scaleX, row.scale[0] + row.scale[1] * t, 1e-4f) << i;
    EXPECT_NEAR(first.scaleY, first.scaleX, 1e-6f) << i;
    EXPECT_NEAR(first.rotation, row.rotation[0] + row.rotation[1] * t, 1e-3f) << i;
    EXPECT_NEAR(first.color.a, row.alpha[0] + row.alpha[1] * t, 1e-4f) << i;
  }
  EXPECT_LT(lowest, 0.965f);
  EXPECT_GT(highest, 1.015f);
  // 1.936 s: the first letter floats again after 1.4 s of floating and its
  // 0.4 s pause; the second, 0.4 s behind it, pauses.
  EXPECT_EQ(scene->zz_state1, 0);
  EXPECT_EQ(scene->zz_state2, 4);
}

}  // namespace
