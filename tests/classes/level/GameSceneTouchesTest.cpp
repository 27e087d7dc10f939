// Touches of the level: what a touch-down claims, swipes that cut ropes and
// their trails, the trail's strip, and a hidden drawing found by a tap.

#include "GameSceneFixture.h"
#include "classes/level/FingerCut.h"
#include "classes/level/FingerTrail.h"
#include "classes/level/mechanisms/BoxGapContainer.h"
#include "classes/level/mechanisms/SteamTube.h"
#include "classes/level/mechanisms/Transporter.h"
#include "classes/level/objects/Drawing.h"
#include "classes/level/objects/Grab.h"
#include "classes/level/objects/Pump.h"
#include "classes/level/objects/Spikes.h"
#include "classes/progress/KVBPreferences.h"

namespace {

// A candy on a rope from (160, 50), a pump far below it on a manual belt
// (from (160, 460) up to (160, 320)), a steam tube aside, the creature.
const std::string kRopeAndPump =
    "<candy x='160' y='150'/><grab x='160' y='50' length='70' radius='-1'/>"
    "<pump x='160' y='380' angle='-90'/><target x='300' y='420'/>"
    "<transporter x='160' y='460' width='40' length='140' angle='90' velocity='0' type='manual'/>"
    "<steamTube x='270' y='250' angle='0'/>";
// The candy inside a lantern at (80, 200).
const std::string kCandyInLantern = levelText(
    "<candy x='80' y='200'/><lantern x='80' y='200' candyCaptured='true'/>"
    "<target x='300' y='420'/>");
// The candy falls into a mouse's gap at (100, 200).
const std::string kCandyOverGap = levelText(
    "<candy x='100' y='60'/><gap x='100' y='200' index='1' angle='0' radius='40' "
    "activeTime='1.5'/><gap x='250' y='200' index='2' angle='0' radius='40' activeTime='1.5'/>"
    "<target x='260' y='420'/>");

// Each test starts on the rope-and-pump level, and a test that needs another calls build again,
// which replaces the scene's contents. Touches go in as screen points, so level points pass
// through screen() first. No step runs unless a test asks for one, so objects stay where they were
// measured between touches.
class GameSceneTouchesTest : public GameSceneTest {
protected:
  void SetUp() override {
    launchScene();
    build(levelText(kRopeAndPump));
  }
  // The screen point of a level point.
  Vector screen(float x, float y) const {
    // The camera is read at the time of the call, so convert a point only after the level it
    // belongs to has been built.
    return Vector{x - scene->camera->pos.x, y - scene->camera->pos.y};
  }
  // The three helpers expect the scene to report every touch as handled, even one that claims no
  // object and starts no cut, such as finger index 5 below.
  void down(Vector p, int index = 0) { EXPECT_TRUE(scene->touchDown(p.x, p.y, index)); }
  void move(Vector p, int index = 0) { EXPECT_TRUE(scene->touchMove(p.x, p.y, index)); }
  void up(Vector p, int index = 0) { EXPECT_TRUE(scene->touchUp(p.x, p.y, index)); }
  Pump* pump() const { return at<Pump>(scene->pumps, 0); }
  Grab* hook() const { return at<Grab>(scene->bungees, 0); }
  // Each move of a dragging finger adds one segment, while the touch-down itself adds none.
  int trailLength(int index) const { return count(scene->fingerCuts[index]); }
};

// Each case builds its level afresh, so a press or a released candy does not carry over into the
// next one.
TEST_F(GameSceneTouchesTest, ATouchDownIsClaimedByTheFirstObjectOfTheWalk) {
  const std::string ropeAndPump = levelText(kRopeAndPump);
  struct Case {
    const char* what;
    // A reference on purpose: the loop tells the levels apart by address. A case must name one of
    // the three strings themselves, since a copy with equal text would match none of the
    // comparisons.
    const std::string& level;
    Vector at;  // level point
    int index;
    bool pumpPressed;
    bool valvePressed;
    bool beltHeld;
    bool letsCandyGo;  // a lantern or the mouse holding it
    bool cutting;
  };
  // The belt runs from y 460 up to 320, so a touch at 380 meets both the pump and the belt, and
  // one at 440 only the belt. The valve sits 28 below the tube's position: 250 + 28 = 278.
  const Case cases[] = {
      {"the pump on a belt: both", ropeAndPump, {160, 380}, 0, true, false, true, false, false},
      {"the belt alone", ropeAndPump, {160, 440}, 0, false, false, true, false, false},
      {"the tube's valve", ropeAndPump, {270, 278}, 0, false, true, false, false, false},
      {"empty space", ropeAndPump, {40, 300}, 1, false, false, false, false, true},
      {"a finger beyond the fifth", ropeAndPump, {40, 300}, 5, false, false, false, false, false},
      {"the lantern", kCandyInLantern, {80, 200}, 0, false, false, false, true, false},
      {"beside the lantern", kCandyInLantern, {80, 300}, 0, false, false, false, false, true},
      {"the mouse", kCandyOverGap, {100, 200}, 0, false, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    build(c.level);
    // Asks the scene anew on each call, so the same lambda serves before and after the touch.
    const auto held = [&] { return scene->isCandyInLantern || scene->boxGaps->isHoldingCandy(); };
    if (&c.level == &kCandyOverGap) {
      // The limit of 100 steps makes a candy that is never caught fail the assertion below instead
      // of hanging the test.
      for (int i = 0; i < 100 && !held(); ++i) scene->update(0);
      for (int i = 0; i < 20; ++i) scene->update(0);  // the mouse's bounce
    }
    const bool heldBefore = held();
    // Checks the setup: the lantern and the mouse must hold the candy before the touch, and
    // nothing may hold it in the rope level. Otherwise the release check at the end would prove
    // nothing.
    ASSERT_EQ(heldBefore, &c.level != &ropeAndPump);
    down(screen(c.at.x, c.at.y), c.index);
    // The index is compared first, so dragging is not read for a finger that has no entry there.
    const bool cutting = c.index < GameScene::FINGERS && scene->dragging[c.index];
    EXPECT_EQ(cutting, c.cutting);
    // The other two levels contain no pump, tube or belt to look at.
    if (&c.level == &ropeAndPump) {
      EXPECT_EQ(pump()->pumpTouchTimer > 0, c.pumpPressed);
      EXPECT_EQ(at<SteamTube>(scene->tubes, 0)->touchTimer > 0, c.valvePressed);
      EXPECT_EQ(at<Transporter>(scene->transporters, 0)->movingFinger == c.index, c.beltHeld);
    }
    for (int i = 0; i < 12; ++i) scene->update(0);  // the lantern opens 0.1 s later
    // Counts as letting go only if the candy was held before the touch, so the rope level gives
    // false here.
    EXPECT_EQ(heldBefore && !held(), c.letsCandyGo);
  }
}

// Each tap takes 3 off the weight, 7 to 4 to 1, and is used up by the candy. At 1 the tint is gone
// too, and the next touch starts a cut instead.
TEST_F(GameSceneTouchesTest, ATapOnAHeavyCandyLightensItUntilItWeighsOne) {
  scene->candy->matPoint->setWeight(7);
  scene->candy->color = RGBAColor{1, 0.5f, 0.5f, 1};
  const Vector onCandy = screen(scene->candy->matPoint->pos.x, scene->candy->matPoint->pos.y);
  down(onCandy);
  up(onCandy);
  EXPECT_EQ(scene->candy->matPoint->weight(), 4);
  EXPECT_FALSE(scene->dragging[0]);
  down(onCandy);
  up(onCandy);
  EXPECT_EQ(scene->candy->matPoint->weight(), 1);
  EXPECT_EQ(scene->candy->color, (RGBAColor{1, 1, 1, 1}));
  down(onCandy);
  EXPECT_TRUE(scene->dragging[0]) << "a light candy lets the touch through";
}

// The buttons' touch zones lie where the buttons stand, whether or not the
// level was drawn since it was built (a level played headless never is).
TEST_F(GameSceneTouchesTest, TapsOnTheGravitySwitchAndASpikeButtonOfAnUndrawnLevelPressThem) {
  build(levelText(
      "<candy x='160' y='150'/><grab x='160' y='50' length='70' radius='-1'/>"
      "<gravitySwitch x='40' y='440'/><spike2 x='200' y='300' size='2' angle='0' toggled='1'/>"
      "<target x='300' y='420'/>"));
  const Vector onSwitch = screen(40, 440);
  down(onSwitch);
  up(onSwitch);
  EXPECT_FALSE(scene->gravityNormal);
  Spikes* bar = at<Spikes>(scene->spikes, 0);
  const Vector onButton = screen(200, 300);
  // A second finger, so that the last check can tell which of the two taps began a cut, if either
  // did.
  down(onButton, 1);
  up(onButton, 1);
  EXPECT_TRUE(bar->spikesNormal);
  EXPECT_FALSE(scene->dragging[0] || scene->dragging[1]) << "neither tap cuts";
}

TEST_F(GameSceneTouchesTest, ASwipeAcrossTheRopeCutsItOnceAndLeavesATrail) {
  // Between two of the rope's parts.
  const auto& parts = hook()->zovi->parts;
  // Halfway between two neighbouring parts, a level stroke crosses the rope between its joints.
  // The height is taken before the cut, so nothing reads the parts afterwards.
  const float y = (parts[1]->pos.y + parts[2]->pos.y) / 2;
  down(screen(100, y));
  move(screen(150, y));
  // The rope hangs near x = 160, so a stroke from 100 to 150 stops short of it, and the next one,
  // 150 to 170, crosses it.
  EXPECT_EQ(scene->ropesCutFromLevelStart, 0);
  move(screen(170, y));
  EXPECT_EQ(scene->ropesCutFromLevelStart, 1);
  EXPECT_EQ(scene->ropesCutAtOnce, 1);
  // The trail's older segments are tested again; the rope is not cut twice.
  move(screen(220, y));
  EXPECT_EQ(scene->ropesCutFromLevelStart, 1);
  EXPECT_EQ(trailLength(0), 3);
  auto* first = scene->fingerCuts[0]->objectAs<FingerCut>(0);
  // Compared with level points, although the touches were given in screen points: the segment runs
  // from the touch-down to the first move.
  EXPECT_EQ(first->start, (Vector{100, y}));
  EXPECT_EQ(first->end, (Vector{150, y}));
  up(screen(220, y));
  EXPECT_FALSE(scene->dragging[0]);
  move(screen(260, y));
  EXPECT_EQ(trailLength(0), 3) << "a lifted finger draws no trail";
}

// The moves are interleaved to show that segments are filed by finger index: one move gives finger
// 0 one segment, two moves give finger 1 two.
TEST_F(GameSceneTouchesTest, TwoFingersDrawTwoTrails) {
  down(screen(20, 300), 0);
  down(screen(20, 200), 1);
  move(screen(60, 300), 0);
  move(screen(60, 200), 1);
  move(screen(80, 200), 1);
  EXPECT_EQ(trailLength(0), 1);
  EXPECT_EQ(trailLength(1), 2);
}

// A slide of 5 keeps the press and one of 20 drops it; the exact limit between them is left open.
// With no step run in between, the timer cannot have run out by itself, so the zero comes from the
// move.
TEST_F(GameSceneTouchesTest, APressThatSlidesAwayDoesNotBlowThePump) {
  const Vector onPump = screen(160, 380);
  down(onPump);
  move(Vector{onPump.x + 5, onPump.y});
  EXPECT_GT(pump()->pumpTouchTimer, 0);
  move(Vector{onPump.x + 20, onPump.y});
  EXPECT_EQ(pump()->pumpTouchTimer, 0);
}

TEST_F(GameSceneTouchesTest, TheOpeningCameraFlightTakesTouchesToSpeedUp) {
  // The flight's state is set by hand. Without it, a touch on this empty spot would start a cut.
  scene->ignoreTouches = true;
  scene->camera->type = 0;
  down(screen(40, 300));
  EXPECT_TRUE(scene->fastenCamera);
  EXPECT_FALSE(scene->dragging[0]);
}

TEST_F(GameSceneTouchesTest, OnlySpikesOnScreenOrWithinTheGlowMarginAreDrawn) {
  struct Case {
    const char* what;
    // The bar's two points that the cases vary; the margin widens the screen on its sides before
    // they are tested.
    Vector t1, t2;
    float margin;
    bool drawn;
  };
  // The screen spans (100, 50) to (420, 530).
  const Case cases[] = {
      {"inside", {200, 200}, {260, 200}, 0, true},
      {"touching the left edge at a line", {40, 200}, {100, 200}, 0, true},
      {"one unit left of the screen", {40, 200}, {99, 200}, 0, false},
      {"one unit below the screen", {200, 531}, {260, 531}, 0, false},
      {"below, but its glow reaches in", {200, 560}, {260, 560}, 30, true},
      {"beyond the glow", {200, 561}, {260, 561}, 30, false},
  };
  // One bar serves all cases: its points are overwritten each time, so the place and size it is
  // created with do not matter.
  Ref<Spikes> bar = Spikes::createWithPosXYWidthAngleToggled(0, 0, 1, 0, -1);
  ASSERT_TRUE(bar);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bar->t1 = c.t1;
    bar->t2 = c.t2;
    // Position plus size gives the far corner, 100 + 320 = 420 and 50 + 480 = 530. Edges count as
    // inside: with a margin of 30 the lower limit is 560, so 560 is drawn and 561 is not.
    EXPECT_EQ(GameScene::spikeInView(*bar, Vector{100, 50}, Vector{320, 480}, c.margin), c.drawn);
  }
}

TEST(FingerTrailStrip, OneSegmentIsAThinQuadToItsMiddle) {
  const std::vector<Vector> strip = fingerTrailStrip({{0, 0}, {10, 0}}, 6);
  // Vertices come in pairs, one on each side of the trail, here at the start and at the middle, x
  // = 5, each 1 away from the line.
  const std::vector<Vector> expected = {{0, 1}, {0, -1}, {5, 1}, {5, -1}};
  EXPECT_EQ(strip, expected);
}

TEST(FingerTrailStrip, LongerTrailsWidenTowardsTheNewestPointAndEndThin) {
  // Three segments along x: six samples at t = k / 6.
  const std::vector<Vector> strip = fingerTrailStrip({{0, 0}, {6, 0}, {12, 0}, {18, 0}}, 6);
  // An assertion rather than an expectation, because the loop below indexes up to element 11.
  ASSERT_EQ(strip.size(), 12U);
  // The half width grows by 1 a sample and falls back to 1 at the last. That sample lies at x = 18
  // * 5 / 6 = 15, so the strip stops short of the newest point at 18.
  const float halfWidths[] = {1, 2, 3, 4, 5, 1};
  for (size_t k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(strip[2 * k].x, 3.0f * static_cast<float>(k), 1e-4f);
    EXPECT_NEAR(strip[2 * k].y, halfWidths[k], 1e-4f);
    EXPECT_NEAR(strip[2 * k + 1].y, -halfWidths[k], 1e-4f);
  }
  // A single point makes no segment, so there is nothing to draw.
  EXPECT_TRUE(fingerTrailStrip({{1, 1}}, 6).empty());
}

}  // namespace

namespace {

// A hidden drawing in the top left corner of the level.
class HiddenDrawingTest : public GameSceneTouchesTest {
protected:
  // Replaces the parent's setup rather than extending it, because the preferences are put in place
  // before the level is built.
  void SetUp() override {
    launchScene();
    for (int picture = 0; picture < KVBPreferences::DRAWINGS_COUNT; ++picture) {
      // Every picture is written, so the totals do not depend on what an earlier test left.
      // Picture 5 counts as already found, which makes the one found here the second.
      KVBPreferences::setDrawingUnlocked(picture, picture == 5 ? 1 : 0);
    }
    KVBPreferences::setNewDrawingsCounter(0);
    // The level file counts drawings from 1 and the preferences from 0, so drawing 3 is picture 2
    // in the checks below.
    build(levelText(kRopeAndPump + "<hidden01 x='40' y='40' drawing='3'/>"));
    // The popup loads the picture and its canvas from the game's resources.
    ResourceMgr::setResourceFolder(generatedResourceFolder());
  }
  Drawing* drawing() const { return at<Drawing>(scene->drawings, 0); }
  // The popup's opening or closing (0.2 s) runs while the level holds still.
  void frames(int n) {
    // Passes a real frame time, where other tests pass 0, because the popup has to animate while
    // the level's own clock stands still.
    for (int i = 0; i < n; ++i) scene->update(GameScene::STEP);
  }
};

TEST_F(HiddenDrawingTest, ATapOpensItOverTheStillLevelAndClosingItFindsIt) {
  ASSERT_NE(drawing(), nullptr);
  // Holds its own reference, so the drawing outlives its removal from the scene's list.
  Ref<Drawing> found = drawing();
  // Adding half the size to the drawing's position puts the tap well inside it.
  const Vector corner = screen(found->x + found->width / 2, found->y + found->height / 2);
  down(corner);
  EXPECT_EQ(scene->drawingPoppedUp, found.get());
  EXPECT_FALSE(scene->dragging[0]) << "the tap is not a cut";
  up(corner);
  const int frame = scene->frameNumber;
  frames(30);
  EXPECT_EQ(scene->frameNumber, frame) << "the level holds still while the drawing is open";
  EXPECT_TRUE(found->drawingVisible);

  // A tap anywhere closes it; the level goes on once it has closed.
  down(screen(250, 300));
  // The closing tap falls on empty space, which would otherwise begin a cut; the open drawing
  // takes it.
  EXPECT_FALSE(scene->dragging[0]);
  frames(30);
  EXPECT_EQ(scene->drawingPoppedUp, nullptr);
  EXPECT_EQ(count(scene->drawings), 0);
  EXPECT_EQ(KVBPreferences::getDrawingUnlocked(2), 1);
  EXPECT_EQ(KVBPreferences::getNewDrawingsCounter(), 1);
  ASSERT_FALSE(analytics.events.empty());
  const RecordingEvents::Event& event = analytics.events.back();
  EXPECT_EQ(event.name, "LEVSCR_DRAWING_FOUND");
  EXPECT_EQ(event.parameters.at("drawing_id").asString(), "2");
  EXPECT_EQ(event.parameters.at("found_total").asInteger(), 2) << "with the one found before";
  // The 30 frames outlast the closing, and the level steps again in those that remain.
  EXPECT_GT(scene->frameNumber, frame) << "the level goes on";
}

}  // namespace
