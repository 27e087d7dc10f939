/*
 * Checks a star's countdown, bobbing and change between lit and dark looks by stepping it through
 * known amounts of time. A light change is first recorded by the setter and takes effect at the
 * next update, which picks the look, starts the effect and plays the chime. The tests therefore
 * look at the star both before and after that update. The countdown ring is an animation of its
 * own, with its own timelines beside the star's.
 */
#include "classes/level/objects/Star.h"

#include <algorithm>
#include <cmath>

#include "LevelObjectsFixture.h"
#include "tillerkit/visual/Timeline.h"

namespace {

using StarTest = LevelObjectsTest;

// An animation may have no current timeline, so that is ruled out before its state is read.
bool playing(Animation* a) {
  return a->getCurrentTimeline() != nullptr && a->getCurrentTimeline()->state == TIMELINE_PLAYING;
}

TEST_F(StarTest, ATimedStarRunsItsRingOnceAndExpiresAfterItsTimeout) {
  launch();
  Ref<Star> star = Star::createAt(100, 100, 3.7f, Random::shared());
  ASSERT_TRUE(star && star->timedAnim);
  EXPECT_EQ(star->time, 3.7f);
  // 37 ring frames over 3.7 s: 0.1 s each.
  step(*star, 21, 0.05f);
  // 1.05 s is ten whole frames and a half, so quad 49 + 10 shows; stopping mid-frame keeps
  // rounding from tipping the result.
  EXPECT_EQ(star->timedAnim->getDrawQuad(), 49 + 10);
  EXPECT_NEAR(star->time, 3.7f - 1.05f, 1e-5);
  Ref<Star> fresh = Star::createAt(100, 100, 3.7f, Random::shared());
  // The default step is 0.016 s: 231 steps make 3.696 s, just short of the timeout, and one more
  // passes it.
  step(*fresh, 231);
  EXPECT_GT(fresh->time, 0) << "3.696 s";
  step(*fresh, 1);
  EXPECT_EQ(fresh->time, 0) << "3.712 s";
  step(*fresh, 10);
  EXPECT_EQ(fresh->time, 0) << "never below 0";
  // Its vanishing: the star shrinks and fades in 0.25 s, the ring in 0.5 s.
  fresh->playTimeline(Star::VANISH_TIMELINE);
  // Star and ring are started separately. After 0.25 s the star's fade is complete and the ring's
  // is half done, hence alpha 0.5.
  fresh->timedAnim->playTimeline(Star::VANISH_TIMELINE);
  step(*fresh, 5, 0.05f);
  EXPECT_NEAR(fresh->scaleX, 0, 1e-5);
  EXPECT_NEAR(fresh->color.a, 0, 1e-5);
  EXPECT_NEAR(fresh->timedAnim->color.a, 0.5f, 1e-5);
}

TEST_F(StarTest, AStarWithoutTimeoutHasNoRingAndNeverRunsOut) {
  launch();
  Ref<Star> star = Star::createAt(100, 100, 0, Random::shared());
  EXPECT_FALSE(star->timedAnim);
  EXPECT_FALSE(star->hasTimeline(Star::VANISH_TIMELINE));
  step(*star, 100);
  // An expired star has time 0 too, so time alone does not tell the two apart; timeout does.
  EXPECT_EQ(star->time, 0);
  EXPECT_EQ(star->timeout, 0);
  // Stepped without any light change, it keeps its lit look.
  EXPECT_TRUE(star->idle->visible);
  EXPECT_FALSE(star->offIdle->visible);
}

TEST_F(StarTest, TheStarBobsThreeUnitsUpAndDownEveryTwoSeconds) {
  for (const DeviceCase& d : kDevices) {
    SCOPED_TRACE(d.profile);
    launch(d.profile);
    Ref<Star> star = Star::createAt(100.7f * d.scale, 200.4f * d.scale, 0, Random::shared());
    // The star's position loses its fraction on creation: 100.7 becomes 100 at scale 1, and 201.4
    // becomes 201 at scale 2.
    const float x0 = std::trunc(100.7f * d.scale);
    const float y0 = std::trunc(200.4f * d.scale);
    const float rise = d.retina ? 6 : 3;
    std::vector<float> ys;
    for (int i = 0; i < 80; ++i) {
      star->update(0.05f);
      ys.push_back(star->y);
      EXPECT_EQ(star->x, x0);
    }
    EXPECT_NEAR(*std::min_element(ys.begin(), ys.end()), y0 - rise, 0.05);
    EXPECT_NEAR(*std::max_element(ys.begin(), ys.end()), y0 + rise, 0.05);
    // Up and down twice in 4 s: it crosses its rest height four times.
    int crossings = 0;
    int side = 0;
    for (float y : ys) {
      // 1 below the rest height, -1 above it and 0 within 0.01 of it. Zeros leave the remembered
      // side alone, so a sample that lands on the rest height neither hides a crossing nor counts
      // it twice.
      const int now = (y > y0 + 0.01f) - (y < y0 - 0.01f);
      crossings += now != 0 && side != 0 && now != side ? 1 : 0;
      side = now != 0 ? now : side;
    }
    // The range leaves room for a crossing that falls at either end of the 4 s.
    EXPECT_GE(crossings, 3);
    EXPECT_LE(crossings, 5);
    // A belt holds it still.
    star->willBind();
    const float held = star->y;
    step(*star, 30);
    EXPECT_EQ(star->y, held);
    EXPECT_TRUE(star->isDrawnByTransporter());
  }
}

TEST_F(StarTest, LightingUpShowsTheLitLookWithAChime) {
  launch();
  Ref<Star> star = Star::createAt(100, 100, 0, Random::shared());
  // Without the effect the look changes at once, with no update in between.
  star->setStateWithEffect(Star::UNLIT, false);
  EXPECT_EQ(star->color, (RGBAColor{0, 0, 0, 0}));
  EXPECT_FALSE(star->idle->visible);
  EXPECT_TRUE(star->offIdle->visible);
  EXPECT_FALSE(star->passColorToChilds) << "the looks keep their own colours";

  star->setIsLitByLightBulb(true);
  EXPECT_FALSE(star->lightUp->visible) << "shown at the next step";
  star->update(STEP);
  EXPECT_EQ(star->color, (RGBAColor{1, 1, 1, 1}));
  EXPECT_TRUE(star->idle->visible);
  EXPECT_FALSE(star->offIdle->visible);
  EXPECT_TRUE(star->lightUp->visible && playing(star->lightUp));
  EXPECT_TRUE(soundPlaying(103) || soundPlaying(104));
  step(*star, 20);  // 0.25 s of frames, then it hides
  EXPECT_FALSE(star->lightUp->visible);
}

TEST_F(StarTest, GoingDarkSwitchesTheLookAtTheFourthFrameOfTheLightDown) {
  launch();
  Ref<Star> star = Star::createAt(100, 100, 0, Random::shared());
  star->setIsLitByLightBulb(true);
  star->update(STEP);
  // Silences the chime of the lighting up, which would otherwise spoil the check at the end that
  // going dark is silent.
  stopSounds();
  star->setIsLitByLightBulb(false);
  // The setter hides the old effect itself, while the new one waits for the update.
  EXPECT_FALSE(star->lightUp->visible) << "a change stops the running effect";
  star->update(STEP);
  EXPECT_TRUE(star->lightDown->visible && playing(star->lightDown));
  EXPECT_EQ(star->color.a, 1) << "still lit";
  step(*star, 5, 0.02f);  // 0.11 s
  EXPECT_EQ(star->color.a, 1);
  step(*star, 3, 0.02f);  // 0.17 s: past 0.15 s
  EXPECT_EQ(star->color.a, 0);
  EXPECT_TRUE(star->offIdle->visible);
  step(*star, 10, 0.02f);
  EXPECT_FALSE(star->lightDown->visible);
  EXPECT_FALSE(soundPlaying(103) || soundPlaying(104));
}

TEST_F(StarTest, LitAndDarkAgainWithinAStepChangesOnceByTheLastValue) {
  launch();
  Ref<Star> star = Star::createAt(100, 100, 0, Random::shared());
  star->setIsLitByLightBulb(true);
  star->setIsLitByLightBulb(false);
  // Both setters ran before this update, so it sees just the final dark value: no flash and no
  // chime from the short light.
  star->update(STEP);
  EXPECT_FALSE(star->lightUp->visible);
  EXPECT_TRUE(star->lightDown->visible);
  EXPECT_FALSE(soundPlaying(103) || soundPlaying(104));
  // The update clears the flag, so the next step does not start the effect again.
  EXPECT_FALSE(star->isLitByLightBulbChanged);
}

}  // namespace
