// The level's step on small levels stepped headless: ropes and cuts, stars,
// the win and its score, the loss and the restart, and what bubbles, pumps,
// socks, bouncers and spiders do to the candy.

#include <cmath>
#include <optional>

#include "GameSceneFixture.h"
#include "classes/level/objects/Bouncer.h"
#include "classes/level/objects/Drawing.h"
#include "classes/level/objects/Grab.h"
#include "classes/level/objects/Pump.h"
#include "classes/level/objects/Star.h"
#include "platform/Random.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/MathHelpers.h"

namespace {

// A candy on a rope from (160, 50), a creature below it.
const std::string kHangingCandy =
    "<candy x='160' y='150'/><grab x='160' y='50' length='70' radius='-1'/>"
    "<target x='160' y='420'/>";

class GameSceneStepTest : public GameSceneTest {
protected:
  void SetUp() override { launchScene(); }

  // Frames until the level has run that long (a frame's own time is ignored).
  // A level built again starts its clock afresh: the end moves with it.
  void runFor(float seconds, float frameTime = 1.0f / 60) {
    float end = scene->levelTime + seconds;
    while (scene->levelTime < end - 0.001f) step(end, frameTime);
  }
  // Frames until the test holds, at most `seconds`; whether it held.
  template <class Test>
  bool runUntil(Test test, float seconds) {
    float end = scene->levelTime + seconds;
    while (!test() && scene->levelTime < end) step(end, 0);
    return test();
  }
  void step(float& end, float frameTime) {
    const float before = scene->levelTime;
    scene->update(frameTime);
    if (scene->levelTime < before) end -= before + GameScene::STEP;
  }
  Vector candyAt() const { return scene->candy->matPoint->pos; }
  Grab* hook(int i) const { return at<Grab>(scene->bungees, i); }
  // A short stroke across the hook's rope between two of its parts.
  int cutAcross(int i) {
    const auto& parts = hook(i)->zovi->parts;
    const Vector a = parts[parts.size() / 2 - 1]->pos;
    const Vector b = parts[parts.size() / 2]->pos;
    const Vector mid = vectMult(vectAdd(a, b), 0.5f);
    return scene->cutWithLine(vectAdd(mid, Vector{-20, 0}), vectAdd(mid, Vector{20, 0}));
  }
  bool sent(const std::string& event) const {
    for (const auto& e : analytics.events) {
      if (e.name == event) return true;
    }
    return false;
  }
  // The candy's element put where its point is, as the step puts it.
  void placeCandy(Vector p) {
    scene->candy->matPoint->pos = scene->candy->matPoint->prevPos = p;
    scene->candy->setPosition(p);
    calculateTopLeft(scene->candy.get());
  }
};

TEST_F(GameSceneStepTest, TheCandyHangsOnItsRopeAndFallsWhenItIsCut) {
  build(levelText(kHangingCandy));
  runFor(0.5f);
  const Vector hanging = candyAt();
  EXPECT_NEAR(hanging.x, 160, 0.5f);
  EXPECT_LT(hanging.y, 200);
  runFor(0.5f);
  EXPECT_NEAR(candyAt().y, hanging.y, 2) << "held by the rope";
  // A stroke beside the rope cuts nothing; across it, the rope once.
  EXPECT_EQ(scene->cutWithLine(Vector{10, 100}, Vector{60, 100}), 0);
  EXPECT_EQ(cutAcross(0), 1);
  EXPECT_EQ(cutAcross(0), 0) << "a cut rope is not cut again";
  runFor(0.5f);
  EXPECT_GT(candyAt().y, hanging.y + 50);
  runFor(2);
  EXPECT_FALSE(hook(0)->zovi) << "the cut rope has faded out and is gone";
}

TEST_F(GameSceneStepTest, TheHostsFrameRateDoesNotChangeTheTrace) {
  std::vector<std::vector<Vector>> traces;
  for (float frameTime : {1.0f / 30, 1.0f / 144}) {
    build(levelText(kHangingCandy + "<star x='160' y='300'/>"));
    std::vector<Vector> trace;
    for (int frame = 0; frame < 200; ++frame) {
      if (frame == 40) cutAcross(0);
      scene->update(frameTime);
      trace.push_back(candyAt());
    }
    traces.push_back(trace);
  }
  ASSERT_EQ(traces[0].size(), traces[1].size());
  for (size_t i = 0; i < traces[0].size(); ++i) {
    EXPECT_EQ(traces[0][i].x, traces[1][i].x) << i;
    EXPECT_EQ(traces[0][i].y, traces[1][i].y) << i;
  }
}

// Menus, particles and earlier levels draw from the shared source of chance
// as they please; the stars of a level bob the same way every time it is built.
TEST_F(GameSceneStepTest, StarsBobAlikeWhateverWasDrawnBeforeTheLevel) {
  std::vector<std::vector<Vector>> traces;
  for (int drawnBefore : {0, 1, 2, 5}) {
    for (int i = 0; i < drawnBefore; ++i) Random::shared().nextUInt32();
    build(levelText(kHangingCandy + "<star x='100' y='300'/><star x='220' y='260'/>"));
    std::vector<Vector> trace;
    for (int frame = 0; frame < 60; ++frame) {
      scene->update(0);
      for (int i = 0; i < 2; ++i) {
        const Star* star = at<Star>(scene->stars, i);
        trace.push_back(Vector{star->x, star->y});
      }
    }
    traces.push_back(trace);
  }
  for (size_t run = 1; run < traces.size(); ++run) {
    EXPECT_TRUE(traces[run] == traces[0]) << "run " << run;
  }
}

TEST_F(GameSceneStepTest, AnOpenDrawingHoldsTheLevelStill) {
  build(levelText(kHangingCandy));
  Ref<Drawing> drawing = Drawing::createHidden(0, 0);
  ASSERT_NE(drawing, nullptr);
  scene->drawingPoppedUp = drawing.get();
  runFor(0);
  for (int frame = 0; frame < 10; ++frame) scene->update(0);
  EXPECT_EQ(scene->frameNumber, 0);
  EXPECT_EQ(scene->levelTime, 0);
  scene->drawingPoppedUp = nullptr;
  scene->update(0);
  EXPECT_EQ(scene->frameNumber, 1);
}

TEST_F(GameSceneStepTest, TheCreatureEatsTheCandyWithAStarOnTheWay) {
  build(levelText(kHangingCandy + "<star x='160' y='300'/>"));
  runFor(0.3f);
  cutAcross(0);
  ASSERT_TRUE(runUntil([&] { return scene->noCandy; }, 3));
  EXPECT_EQ(scene->starsCollected, 1);
  EXPECT_EQ(count(scene->stars), 0);
  EXPECT_TRUE(sent("LEVSCR_CANDY_EATEN"));
  // 1000 a star, and the time bonus of a level played in under a second.
  EXPECT_EQ(scene->starBonus, 1000);
  EXPECT_EQ(scene->timeBonus, static_cast<int>((30 - scene->time) * 100) / 10 * 10);
  EXPECT_GT(scene->timeBonus, 2800);
  EXPECT_EQ(scene->score, scene->starBonus + scene->timeBonus);
  // The controller hears it 2 s later; nothing is lost meanwhile.
  runFor(1.9f);
  EXPECT_EQ(delegate.won, 0);
  runFor(0.2f);
  EXPECT_EQ(delegate.won, 1);
  EXPECT_EQ(delegate.lost, 0);
}

// Level files are written for the phone: on every device a candy dropped
// onto the creature below it is eaten, not lost below a map left at the
// phone's size.
TEST_F(GameSceneStepTest, ADroppedCandyReachesTheCreatureOnEveryDevice) {
  for (const char* device : {"phone", "retina", "tall", "tablet", "retina-tablet"}) {
    SCOPED_TRACE(device);
    launchScene(device);
    delegate = RecordingSceneDelegate{};
    build(levelText(kHangingCandy));
    runFor(0.3f);
    cutAcross(0);
    ASSERT_TRUE(runUntil([&] { return scene->noCandy; }, 3));
    runFor(2.1f);
    EXPECT_EQ(delegate.won, 1);
    EXPECT_EQ(delegate.lost, 0);
  }
}

// The creature eats a candy whose box touches its mouth line: one falling
// beside it is eaten within that reach and passes by beyond it, alike on
// the phones (on the tall one the creature and the candy both stand 88
// lower, and its reach is the retina phone's).
TEST_F(GameSceneStepTest, ACandyFallingBesideTheCreatureIsEatenOnlyWithinItsReach) {
  const struct {
    int offset;  // from the creature's middle, in the level file's units
    bool eaten;
  } cases[] = {{-25, true}, {45, false}};
  for (const char* device : {"phone", "retina", "tall"}) {
    launchScene(device);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(device) + " " + std::to_string(c.offset));
      analytics.events.clear();
      const std::string x = std::to_string(160 + c.offset);
      build(levelText("<candy x='" + x + "' y='150'/><grab x='" + x +
                      "' y='60' length='70' radius='-1'/><target x='160' y='420'/>"));
      runFor(0.3f);
      cutAcross(0);
      ASSERT_TRUE(runUntil([&] { return scene->noCandy; }, 4));
      EXPECT_EQ(sent("LEVSCR_CANDY_EATEN"), c.eaten);
      EXPECT_EQ(sent("LEVSCR_LEVEL_LOST"), !c.eaten);
    }
  }
}

TEST_F(GameSceneStepTest, TheScoreIsAThousandAStarAndTheTimeLeftOfThirtySeconds) {
  build(levelText(kHangingCandy));
  const struct {
    float time;
    int stars;
    int score;
  } cases[] = {{12.345f, 2, 3760}, {0, 0, 3000}, {30, 3, 3000}, {29.999f, 1, 1000}, {45, 0, 0}};
  for (const auto& c : cases) {
    scene->time = c.time;
    scene->starsCollected = c.stars;
    scene->calculateScore();
    EXPECT_EQ(scene->score, c.score) << c.time;
  }
}

TEST_F(GameSceneStepTest, ACandyOffTheMapLosesAndTheLevelRestartsInAFade) {
  for (int pack : {0, 10}) {
    SCOPED_TRACE(pack);
    root.pack = pack;
    AssertionCapture missingBackground;
    delegate = RecordingSceneDelegate{};
    analytics.events.clear();
    build(levelText("<candy x='160' y='300'/><target x='300' y='420'/>"));
    ASSERT_TRUE(runUntil([&] { return scene->noCandy; }, 3));
    // Box index 10 lets the candy fall 200 below the map, the others 100.
    const float margin = pack == 10 ? 200 : 100;
    EXPECT_GT(candyAt().y, 480 + margin);
    EXPECT_LT(candyAt().y, 480 + margin + 20);
    EXPECT_EQ(delegate.lost, 1);
    ASSERT_FALSE(analytics.events.empty());
    EXPECT_EQ(analytics.events.back().name, "LEVSCR_LEVEL_LOST");
    // 1 s later the screen fades out, 0.15 s later the level is built
    // again and fades back in for 0.15 s.
    runFor(0.992f);
    EXPECT_EQ(scene->restartState, -1);
    runFor(0.016f);
    EXPECT_EQ(scene->restartState, 0);
    runFor(0.128f);
    EXPECT_EQ(scene->restartState, 0);
    runFor(0.016f);
    EXPECT_EQ(scene->restartState, 1);
    EXPECT_LT(candyAt().y, 310) << "built again";
    runFor(0.144f);
    EXPECT_EQ(scene->restartState, 1);
    EXPECT_EQ(delegate.infoPopups, 0);
    runFor(0.016f);
    EXPECT_EQ(scene->restartState, -1);
    // The controller may offer help 0.3 s after the fade began.
    EXPECT_EQ(delegate.infoPopups, 1);
  }
}

TEST_F(GameSceneStepTest, ABubbleTakesTheCandyUpAndATapPopsIt) {
  build(levelText("<candy x='160' y='300'/><bubble x='160' y='320'/><target x='300' y='420'/>"));
  runFor(0.1f);
  ASSERT_NE(scene->candyBubble, nullptr);
  EXPECT_EQ(scene->candy->bubble(), scene->candyBubble);
  const float caught = candyAt().y;
  runFor(1);
  EXPECT_LT(candyAt().y, caught - 10) << "lifted";
  const Vector p = candyAt();
  EXPECT_FALSE(scene->handleBubbleTouch(scene->candy.get(), p.x + 30, p.y));
  EXPECT_TRUE(scene->handleBubbleTouch(scene->candy.get(), p.x - 30, p.y));
  EXPECT_EQ(scene->candyBubble, nullptr);
  EXPECT_EQ(scene->candy->bubble(), nullptr);
}

TEST_F(GameSceneStepTest, APumpBlowsWhatLiesInItsChannelHarderWhenNearer) {
  // The pump at (160, 300) blowing up.
  build(levelText(kHangingCandy + "<pump x='160' y='300' angle='-90'/>"));
  Pump* pump = at<Pump>(scene->pumps, 0);
  ASSERT_NE(pump, nullptr);
  const struct {
    Vector candy;
    float moved;  // -2 (200 - distance) x 0.016
  } cases[] = {{{160, 250}, -4.8f}, {{160, 150}, -1.6f}, {{160, 300}, 0}, {{400, 250}, 0}};
  for (const auto& c : cases) {
    placeCandy(c.candy);
    scene->handlePumpFlow(pump, scene->candy->matPoint.get(), scene->candy.get());
    EXPECT_NEAR(candyAt().y - c.candy.y, c.moved, 1e-4) << c.candy.x << " " << c.candy.y;
    EXPECT_EQ(candyAt().x, c.candy.x);
  }
  // A touch blows 0.05 s later, in the step.
  placeCandy(Vector{160, 250});
  pump->pumpTouchTimer = 0.05f;
  runFor(0.064f);
  EXPECT_LT(scene->candy->matPoint->pos.y, scene->candy->matPoint->prevPos.y - 3);
}

TEST_F(GameSceneStepTest, ABouncerThrowsThePointBackAtLeastAtItsLeastStrength) {
  build(levelText(kHangingCandy));
  Ref<Bouncer> bouncer = Bouncer::createWithPosXYWidthAngle(160, 300, 1, 0);
  const struct {
    Vector prev;
    Vector pos;
    float after;  // y after the throw, the previous position at pos
  } cases[] = {
      {{160, 290}, {160, 295}, 295 - 300 * 0.016f},  // slow: the least strength
      {{160, 280}, {160, 295}, 295 - 600 * 0.016f},  // 40 x 15
      {{160, 310}, {160, 305}, 305 + 300 * 0.016f},  // from below, thrown down
  };
  for (const auto& c : cases) {
    ConstraintedPoint point;
    point.prevPos = c.prev;
    point.pos = c.pos;
    bouncer->skip = 0;
    scene->handleBounce(bouncer.get(), &point, 0.016f);
    EXPECT_NEAR(point.pos.y, c.after, 1e-3);
    EXPECT_NEAR(point.prevPos.y, c.pos.y, 1e-3);
    EXPECT_EQ(bouncer->skip, 1);
    const Vector before = point.pos;
    scene->handleBounce(bouncer.get(), &point, 0.016f);
    EXPECT_EQ(point.pos.y, before.y) << "once per contact";
  }
  // In a level the falling candy bounces back up off a bouncer below it.
  build(
      levelText("<candy x='160' y='200'/><bouncer1 x='160' y='300' size='1' angle='0'/>"
                "<target x='300' y='420'/>"));
  const ConstraintedPoint& candy = *scene->candy->matPoint;
  ASSERT_TRUE(runUntil([&] { return candy.pos.y > 250 && candy.pos.y < candy.prevPos.y; }, 2));
  EXPECT_LT(candy.pos.y, 300);
}

TEST_F(GameSceneStepTest, ASockSendsTheCandyOutOfItsPartnerAtNineTenthsOfItsSpeed) {
  build(
      levelText("<candy x='80' y='200'/><sock x='80' y='300' group='0' angle='-90'/>"
                "<sock x='240' y='300' group='0' angle='-90'/><target x='300' y='420'/>"));
  ASSERT_TRUE(runUntil([&] { return scene->candy->targetSock != nullptr; }, 2));
  const float speed = vectLength(scene->candy->matPoint->v);
  ASSERT_TRUE(runUntil([&] { return scene->candy->targetSock == nullptr; }, 0.2f));
  // It left the partner's mouth, 8 above it, upwards, and made one step
  // since (its speed less a step of gravity).
  const ConstraintedPoint& point = *scene->candy->matPoint;
  EXPECT_NEAR(point.pos.x, 240, 0.01f);
  EXPECT_NEAR(point.prevPos.y, 292, 0.01f);
  EXPECT_NEAR(point.prevPos.y - point.pos.y, 0.9f * speed / 60 - 784 * 0.016f * 0.016f, 0.01f);
  // It falls back into the partner, which rests for 0.8 s first.
  runFor(0.3f);
  EXPECT_EQ(scene->candy->targetSock, nullptr);
}

TEST_F(GameSceneStepTest, TheMouthOpensNearerThanAHundredAndClosesFartherAway) {
  build(levelText(kHangingCandy));
  const struct {
    float distance;
    bool open;
    bool close;
  } cases[] = {{99, true, false}, {100, false, false}, {101, false, true}};
  for (const auto& c : cases) {
    placeCandy(Vector{160, 420 - c.distance});
    EXPECT_EQ(scene->canOpenMouth(), c.open) << c.distance;
    EXPECT_EQ(scene->canCloseMouth(), c.close) << c.distance;
  }
}

TEST_F(GameSceneStepTest, ASpiderWalksDownTheRopeAndTakesTheCandy) {
  build(
      levelText("<candy x='160' y='150'/>"
                "<grab x='160' y='50' length='70' radius='-1' spider='true'/>"
                "<target x='160' y='420'/>"));
  ASSERT_TRUE(runUntil([&] { return scene->spiderTookCandy; }, 10));
  EXPECT_TRUE(scene->noCandy);
  EXPECT_FALSE(hook(0)->hasSpider);
  ASSERT_FALSE(analytics.events.empty());
  EXPECT_EQ(analytics.events.back().parameters.at("reason"), PlistValue("spider has got candy"));
  runFor(1.9f);
  EXPECT_EQ(delegate.lost, 0);
  runFor(0.2f);
  EXPECT_EQ(delegate.lost, 1);
}

TEST_F(GameSceneStepTest, CuttingAWalkingSpidersRopeKnocksItOff) {
  build(
      levelText("<candy x='160' y='150'/>"
                "<grab x='160' y='50' length='70' radius='-1' spider='true'/>"
                "<target x='300' y='420'/>"));
  runFor(1);
  ASSERT_TRUE(hook(0)->spiderActive);
  EXPECT_EQ(cutAcross(0), 1);
  EXPECT_FALSE(hook(0)->hasSpider);
  runFor(3);
  EXPECT_FALSE(scene->spiderTookCandy);
}

TEST_F(GameSceneStepTest, BodiesAtOnePlacePartAlongX) {
  ConstraintedPoint a;
  ConstraintedPoint b;
  a.pos = a.prevPos = b.pos = b.prevPos = Vector{100, 100};
  GameScene::handleBallCollisions(&a, &b, 34);
  EXPECT_EQ(a.pos.x, 83);
  EXPECT_EQ(b.pos.x, 117);
  EXPECT_EQ(a.pos.y, 100);
  EXPECT_EQ(b.pos.y, 100);
}

}  // namespace
