// The hidden blue star in a small level stepped headless: unseen in normal
// play, shown while the superpower mode is on, and taken by the candy then.

#include "GameSceneFixture.h"
#include "classes/level/mechanisms/HiddenElement.h"

namespace {

class GameSceneHiddenElementTest : public GameSceneTest {
protected:
  void SetUp() override {
    launchScene();
    // The candy falls onto the star.
    build(
        levelText("<candy x='160' y='150'/><hiddenElement x='160' y='300'/>"
                  "<target x='300' y='440'/>"));
  }
  HiddenElement* star() const { return at<HiddenElement>(scene->hiddenElements, 0); }
};

TEST_F(GameSceneHiddenElementTest, TheSuperpowerShowsTheStarAndTheCandyTakesIt) {
  runFor(0.1f);
  EXPECT_EQ(star()->blueStarState, HiddenElement::HIDDEN);
  scene->activeSuperPower = 1;
  runFor(0.05f);
  EXPECT_EQ(star()->blueStarState, HiddenElement::SHOWN);
  scene->activeSuperPower = 0;
  runFor(0.05f);
  EXPECT_EQ(star()->blueStarState, HiddenElement::HIDDEN);
  scene->activeSuperPower = 1;
  runFor(1.0f);
  EXPECT_EQ(star()->blueStarState, HiddenElement::COLLECTED);
  EXPECT_TRUE(scene->blueStarCollected);
  ASSERT_FALSE(analytics.events.empty());
  EXPECT_EQ(analytics.events.back().name, "LEVSCR_BLUE_STAR_COLLECTED");
}

// Without the superpower the candy passes the star by.
TEST_F(GameSceneHiddenElementTest, InNormalPlayTheCandyPassesTheStarBy) {
  runFor(1.0f);
  EXPECT_EQ(star()->blueStarState, HiddenElement::HIDDEN);
  EXPECT_FALSE(scene->blueStarCollected);
}

}  // namespace
