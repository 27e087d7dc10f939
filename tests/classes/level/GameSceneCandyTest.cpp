// The candy in the level's step: two halves that touch join into one candy
// with their ropes and mean velocity; spikes break halves with one burst; a
// taut rope turns the candy and a freed candy spins down; the opening
// flight over a tall map speeds up, slows down and hurries when touched.

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "GameSceneFixture.h"
#include "classes/level/effects/CandyBreak.h"
#include "classes/level/objects/Bungee.h"
#include "classes/level/objects/Grab.h"
#include "kiln/ConstraintedPoint.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/helpers/Camera2D.h"

namespace {

const std::string kTwoParts =
    "<map width='320' height='480'/><gameDesign zoviPhysicsSpeed='1' twoParts='true'/>";

class GameSceneCandyTest : public GameSceneTest {
protected:
  void SetUp() override { launchScene(); }

  std::vector<CandyBreak*> bursts() const {
    std::vector<CandyBreak*> found;
    for (int i = 0; i < scene->aniPool->childsCount(); ++i) {
      if (auto* burst = dynamic_cast<CandyBreak*>(scene->aniPool->getChild(i))) {
        found.push_back(burst);
      }
    }
    return found;
  }
  float ropeAngle(const Grab& hook) const {
    const Vector anchor = hook.zovi->bungeeAnchor->pos;
    const Vector tail = hook.zovi->parts.back()->pos;
    return static_cast<float>(std::atan2(anchor.y - tail.y, anchor.x - tail.x) * 180 /
                              std::numbers::pi);
  }
};

// Halves whose boxes touch are pulled together at 200 a second and become
// one candy at the left half's place, with the halves' mean velocity, held
// by both ropes.
TEST_F(GameSceneCandyTest, TouchingHalvesJoinIntoOneCandyOnBothRopes) {
  build(
      levelText("<candyL x='150' y='150'/><candyR x='168' y='150'/>"
                "<grab x='150' y='80' length='70' radius='-1' part='L'/>"
                "<grab x='168' y='80' length='70' radius='-1'/><target x='160' y='420'/>",
                kTwoParts));
  ASSERT_EQ(scene->twoParts, 0);
  scene->update(0);
  ASSERT_EQ(scene->twoParts, 1) << "the boxes touch";
  const float start = scene->partsDist;
  EXPECT_NEAR(start, 18, 0.5f);
  scene->update(0);
  EXPECT_NEAR(scene->partsDist, start - 200 * GameScene::STEP, 1e-3f);
  const int puffsBefore = scene->aniPool->childsCount();
  while (scene->twoParts == 1) {
    scene->update(0);
    if (scene->twoParts != 2) continue;
    // Joined in this step: placed where the left half stood after its move.
    const ConstraintedPoint& joined = *scene->candy->matPoint;
    EXPECT_NEAR(vectDistance(joined.pos, scene->candyL->matPoint->pos), 0, 1e-3f);
    const Vector move = vectSub(joined.pos, joined.prevPos);
    const ConstraintedPoint& l = *scene->candyL->matPoint;
    const ConstraintedPoint& r = *scene->candyR->matPoint;
    EXPECT_NEAR(move.x, ((l.pos.x - l.prevPos.x) + (r.pos.x - r.prevPos.x)) / 2, 1e-3f);
    EXPECT_NEAR(move.y, ((l.pos.y - l.prevPos.y) + (r.pos.y - r.prevPos.y)) / 2, 1e-3f);
  }
  EXPECT_FALSE(scene->noCandy);
  EXPECT_TRUE(scene->noCandyL);
  EXPECT_TRUE(scene->noCandyR);
  EXPECT_EQ(scene->aniPool->childsCount(), puffsBefore + 1) << "a puff where they met";
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(at<Grab>(scene->bungees, i)->zovi->tail.get(), scene->candy->matPoint.get()) << i;
  }
}

// Spikes break what they touch; halves broken in one step shatter in one
// burst, at the right half's place; the level is lost 0.3 s later.
TEST_F(GameSceneCandyTest, SpikesBreakHalvesWithOneBurst) {
  struct Case {
    const char* what;
    const char* right;  // the left half falls from (120, 250)
    bool rightBreaks;
  };
  const Case cases[] = {
      {"both at once", "<candyR x='200' y='250'/>", true},
      {"the left alone", "<candyR x='200' y='100'/><grab x='200' y='50' length='50' radius='-1'/>",
       false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    delegate = RecordingSceneDelegate{};
    build(levelText(std::string("<candyL x='120' y='250'/>") + c.right +
                        "<spike1 x='160' y='300' size='4' angle='0'/><target x='300' y='420'/>",
                    kTwoParts));
    // Far apart: the halves do not touch.
    while (!scene->noCandyL) scene->update(0);
    EXPECT_EQ(scene->noCandyR, c.rightBreaks);
    const std::vector<CandyBreak*> shards = bursts();
    ASSERT_EQ(shards.size(), 1U);
    const BindableGameObject& broken = c.rightBreaks ? *scene->candyR : *scene->candyL;
    EXPECT_NEAR(shards[0]->x, broken.x, 1e-3f);
    EXPECT_NEAR(shards[0]->y, broken.y, 1e-3f);
    runFor(0.35f);
    EXPECT_EQ(delegate.lost, 1);
  }
}

// A taut rope turns the candy with it, keeping the angle between them; a
// candy no rope turns spins on by its last turn, at most 5 degrees a step
// (turns back are not limited), slowing by 0.98 a step.
TEST_F(GameSceneCandyTest, ATautRopeTurnsTheCandyAndAFreeCandySpinsDown) {
  build(
      levelText("<candy x='290' y='60'/><grab x='160' y='60' length='130' radius='-1'/>"
                "<grab x='40' y='440' radius='10'/><target x='300' y='420'/>"));
  Grab& hook = *at<Grab>(scene->bungees, 0);
  GameObject& body = *scene->candyMain;
  for (int i = 0; i < 60 && !hook.zovi->chosenOne; ++i) scene->update(0);
  ASSERT_TRUE(hook.zovi->chosenOne) << "the swinging candy pulls its rope taut";
  // The rope turns the candy before the candy moves in the step: to the
  // angle the rope had at the end of the step before.
  const float keep = hook.zovi->initialCandleAngle;
  for (int i = 0; i < 20; ++i) {
    const float before = body.rotation;
    const float angle = ropeAngle(hook);
    scene->update(0);
    if (!hook.zovi->chosenOne) break;
    EXPECT_NEAR(body.rotation, angle + keep, 0.05f) << i;
    EXPECT_NEAR(scene->candy->lastRotateDelta, body.rotation - before, 1e-3f) << i;
  }
  EXPECT_GT(std::fabs(body.rotation), 10) << "it swung";

  scene->releaseAllRopes(false);
  const struct {
    float delta;
    float turn;
  } spins[] = {{8, 5}, {3, 3}, {-8, -8}};
  for (const auto& spin : spins) {
    scene->candy->lastRotateDelta = spin.delta;
    const float before = body.rotation;
    scene->update(0);
    EXPECT_NEAR(body.rotation - before, spin.turn, 1e-3f) << spin.delta;
    EXPECT_NEAR(scene->candy->lastRotateDelta, spin.delta * 0.98f, 1e-4f) << spin.delta;
  }
}

// A degenerate level can throw the candy out of the numbers (objects piled
// on one point): the camera, from which the map's tiles are placed, stays
// where it was, during the opening flight and after it.
TEST_F(GameSceneCandyTest, ACandyOutOfTheNumbersLeavesTheCameraWhereItWas) {
  const std::string level = levelText(
      "<candy x='160' y='1300'/><grab x='160' y='1230' length='70' radius='-1'/>"
      "<target x='160' y='1400'/>",
      "<map width='320' height='1440'/><gameDesign zoviPhysicsSpeed='1'/>");
  for (const int framesBefore : {1, 600}) {
    SCOPED_TRACE(framesBefore);
    build(level);
    for (int i = 0; i < framesBefore; ++i) scene->update(GameScene::STEP);
    const Vector before = scene->camera->pos;
    const float lost = std::numeric_limits<float>::quiet_NaN();
    for (int i = 0; i < 30; ++i) {
      scene->candy->matPoint->pos = Vector{lost, lost};
      scene->update(GameScene::STEP);
    }
    EXPECT_EQ(scene->camera->pos, before);
  }
}

// The opening flight from the far end of a tall map gains 200 a second up
// to 300 until halfway, then loses 200 a second down to 50; play time stands
// still meanwhile. A touch hurries it: 1.5 times faster a step up to 2700.
TEST_F(GameSceneCandyTest, TheOpeningFlightSpeedsUpSlowsDownAndHurriesWhenTouched) {
  const std::string level = levelText(
      "<candy x='160' y='1300'/><grab x='160' y='1230' length='70' radius='-1'/>"
      "<target x='160' y='1400'/>",
      "<map width='320' height='1440'/><gameDesign zoviPhysicsSpeed='1'/>");
  build(level);
  ASSERT_EQ(scene->camera->type, Camera2D::CAMERA_SPEED_CONSTANT);
  const float half = scene->initialCameraToStarDistance / 2;
  const float a = 200 * GameScene::STEP;
  bool sped = false;
  bool slowed = false;
  while (scene->camera->type == Camera2D::CAMERA_SPEED_CONSTANT) {
    const float speed = scene->camera->speed;
    scene->update(0);
    if (scene->camera->type != Camera2D::CAMERA_SPEED_CONSTANT) break;
    EXPECT_EQ(scene->time, 0);
    const float goalY = std::min(scene->candy->matPoint->pos.y - 240, 960.0f);
    const float distance = std::fabs(goalY - scene->camera->pos.y);
    if (distance <= half) {
      EXPECT_NEAR(scene->camera->speed, std::max(speed - a, 50.0f), 1e-3f);
      slowed = true;
    } else {
      EXPECT_NEAR(scene->camera->speed, std::min(speed + a, 300.0f), 1e-3f);
      sped = true;
    }
  }
  EXPECT_TRUE(sped && slowed);
  scene->update(0);
  EXPECT_GT(scene->time, 0) << "play time runs after the flight";

  build(level);
  scene->update(0);
  EXPECT_TRUE(scene->touchDown(100, 100, 0));
  EXPECT_TRUE(scene->fastenCamera);
  for (int i = 0; i < 20 && scene->camera->type == Camera2D::CAMERA_SPEED_CONSTANT; ++i) {
    const float speed = scene->camera->speed;
    scene->update(0);
    if (scene->camera->type != Camera2D::CAMERA_SPEED_CONSTANT) break;
    EXPECT_FLOAT_EQ(scene->camera->speed, speed < 2700 ? speed * 1.5f : speed) << i;
  }
}

}  // namespace
