// The scene's small answers: the creature's position, the HUD stars, the
// off-screen test, the tutorial language filter, the creature's blink, and
// the easing and picking functions.

#include <cmath>
#include <limits>
#include <string>

#include "GameSceneFixture.h"
#include "classes/level/GameSceneMath.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/core/CurrentLocale.h"

namespace {

class GameSceneCallbacksTest : public GameSceneTest {
protected:
  void SetUp() override { launchScene(); }
};

TEST_F(GameSceneCallbacksTest, WithoutACreatureItsPositionIsFarAway) {
  scene = create<GameScene>();
  expectNear(scene->getTargetPos(), Vector{2147483648.0f, 2147483648.0f});
  GameScene& level = build(kPlainLevel);
  expectNear(level.getTargetPos(), Vector{160, 420});
  level.setMainGulpoVisible(false);
  EXPECT_FALSE(level.target->visible);
  EXPECT_FALSE(level.support->visible);
}

// Three level stars and a blue one that shows only once taken; every level
// starts with them empty.
TEST_F(GameSceneCallbacksTest, TheHudHoldsThreeStarsAndAHiddenBlueStar) {
  GameScene& level = build(kPlainLevel);
  Ref<HBox> box = level.createHudStars();
  ASSERT_EQ(box->childsCount(), 4);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(level.hudStar[static_cast<size_t>(i)]->visible);
  EXPECT_FALSE(level.hudStar[3]->visible);
  EXPECT_NE(box->getTimeline(0), nullptr);
  level.hudStar[3]->visible = true;
  level.hudStar[0]->setDrawQuad(3);
  level.hudStar[1]->playTimeline(0);
  AssertionCapture reports;
  level.restart();
  EXPECT_EQ(reports.count(), 0) << "stopping the row that does not play reports nothing";
  EXPECT_EQ(level.hudStar[1]->getCurrentTimeline(), nullptr);
  EXPECT_FALSE(level.hudStar[3]->visible);
  EXPECT_EQ(level.hudStar[0]->getDrawQuad(), 0);
}

// A point is lost only past the margins below and above the map; x is not
// looked at; box index 10 has deeper margins.
TEST_F(GameSceneCallbacksTest, APointIsOffTheScreenOnlyPastTheMargins) {
  const struct {
    int pack;
    Vector point;
    bool out;
  } cases[] = {
      {0, {160, 580}, false},     {0, {160, 580.01f}, true}, {0, {9000, 300}, false},
      {0, {160, -75}, false},     {0, {160, -75.01f}, true}, {10, {160, 630}, false},
      {10, {160, 680.01f}, true}, {10, {160, -150}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.pack) + " " + std::to_string(c.point.y));
    root.pack = c.pack;
    AssertionCapture missingBackground;
    scene = create<GameScene>();
    scene->mapHeight = 480;
    Ref<ConstraintedPoint> point = create<ConstraintedPoint>();
    point->pos = c.point;
    EXPECT_EQ(scene->pointOutOfScreen(point.get()), c.out);
  }
}

// Tutorials show in the player's language, or in English for a language
// they are not written in; one without a language never shows.
TEST_F(GameSceneCallbacksTest, TutorialsShowInThePlayersLanguage) {
  const struct {
    const char* player;
    const char* element;  // null: no "locale"
    bool skipped;
  } cases[] = {
      {"pl", "en", false}, {"pl", "ru", true},    {"ru", "ru", false},
      {"ru", "en", true},  {"en", nullptr, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.player) + " " + (c.element ? c.element : "none"));
    setCurrentLocale(c.player);
    Ref<XMLNode> element = create<XMLNode>("tutorialText", XMLNode::Attributes{}, nullptr);
    if (c.element != nullptr) element->attributes["locale"] = c.element;
    EXPECT_EQ(GameScene::shouldSkipTutorialElement(element.get()), c.skipped);
  }
  setCurrentLocale("en");
}

// The creature blinks on every third passage of its idle key frame, not
// while its mouth moves.
TEST_F(GameSceneCallbacksTest, TheCreatureBlinksEveryThirdPassage) {
  GameScene& level = build(kPlainLevel);
  Timeline* idle = level.target->getTimeline(GameScene::CREATURE_IDLE);
  level.idlesTimer = 100;
  for (int passage = 1; passage <= 3; ++passage) {
    EXPECT_FALSE(level.blink->visible) << passage;
    level.timelineReachedKeyFrameWithIndex(idle, nullptr, 1);
  }
  EXPECT_TRUE(level.blink->visible);
  level.blink->visible = false;
  level.target->playTimeline(GameScene::CREATURE_MOUTH_OPENING);
  for (int passage = 1; passage <= 3; ++passage) {
    level.timelineReachedKeyFrameWithIndex(idle, nullptr, 1);
  }
  EXPECT_FALSE(level.blink->visible);
  EXPECT_EQ(level.blinkTimer, 3);
}

TEST(GameSceneMath, EasingAndPickingFunctions) {
  EXPECT_FLOAT_EQ(easeInOutQuad(1, 10, 4, 2), 12);
  EXPECT_FLOAT_EQ(easeInOutQuad(2, 10, 4, 2), 14);
  EXPECT_FLOAT_EQ(easeLinear(1, 10, 4, 2), 12);
  EXPECT_FLOAT_EQ(maxOf4(1, 3, 3, 2), 3);
  EXPECT_FLOAT_EQ(minOf4(2, 2, 5, 7), 2);
  AssertionCapture reports;
  EXPECT_FLOAT_EQ(maxOf4(1, std::numeric_limits<float>::quiet_NaN(), 3, 2), -1);
  EXPECT_FLOAT_EQ(minOf4(std::numeric_limits<float>::quiet_NaN(), 1, 3, 2), -1);
  EXPECT_EQ(reports.count(), 2);
}

}  // namespace
