// Ghosts in small levels stepped headless: taps cycle the forms their level
// allows (never back to the figure), each form joins the level's own list
// and leaves it once faded, a candy caught by the ghost's bubble wears the
// ghost's clouds, and a cut of the ghost's rope brings the figure back.

#include <string>
#include <utility>
#include <vector>

#include "GameSceneFixture.h"
#include "classes/level/mechanisms/CandyInGhostBubbleAnimation.h"
#include "classes/level/mechanisms/Ghost.h"
#include "classes/level/objects/Bubble.h"
#include "classes/level/objects/Bungee.h"
#include "classes/level/objects/LightBulb.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/MathHelpers.h"

namespace {

constexpr float kGhostX = 160;
constexpr float kGhostY = 300;

class GameSceneGhostTest : public GameSceneTest {
protected:
  void SetUp() override { launchScene(); }

  // A level with one ghost of these form attributes, the candy where given.
  void buildGhost(const std::string& forms, float candyX = 40, float candyY = 60) {
    build(levelText("<candy x='" + std::to_string(candyX) + "' y='" + std::to_string(candyY) +
                    "'/><ghost x='160' y='300' radius='60' angle='0' " + forms +
                    "/><target x='300' y='420'/>"));
  }
  Ghost* ghost() const { return at<Ghost>(scene->ghosts, 0); }
  // A tap `dx` right of the ghost, through the level's touch walk; true
  // when the ghost took it (the finger does not start cutting).
  bool tap(float dx = 0) {
    scene->touchDown(kGhostX + dx, kGhostY, 0);
    const bool taken = !scene->dragging[0];
    scene->touchUp(kGhostX + dx, kGhostY, 0);
    return taken;
  }
  // The number of the ghost's forms in the level's three lists.
  int formsInLists() const {
    int forms = 0;
    for (const Ref<DynamicArray>* list : {&scene->bubbles, &scene->bungees, &scene->bouncers}) {
      forms += count(*list);
    }
    return forms;
  }
};

TEST_F(GameSceneGhostTest, TapsCycleTheAllowedFormsAndNeverBringTheFigureBack) {
  struct Case {
    const char* forms;
    std::vector<int> afterTaps;  // the form after each tap
  };
  const Case cases[] = {
      {"bubble='true' grab='true' bouncer='true'",
       {Ghost::BUBBLE, Ghost::GRAB, Ghost::BOUNCER, Ghost::BUBBLE}},
      {"grab='true' bouncer='true'", {Ghost::GRAB, Ghost::BOUNCER, Ghost::GRAB}},
      {"bubble='true' bouncer='true'", {Ghost::BUBBLE, Ghost::BOUNCER, Ghost::BUBBLE}},
      {"bouncer='true'", {Ghost::BOUNCER, Ghost::BOUNCER, Ghost::BOUNCER}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.forms);
    buildGhost(c.forms);
    EXPECT_EQ(ghost()->ghostState, Ghost::GHOST);
    EXPECT_EQ(formsInLists(), 0);
    for (int form : c.afterTaps) {
      EXPECT_TRUE(tap());
      EXPECT_EQ(ghost()->ghostState, form);
      runFor(0.5f);  // the old form has faded and left its list
      EXPECT_EQ(formsInLists(), 1);
    }
  }
}

// A ghost whose level names no form keeps its figure: the tap finds nothing
// to become, answers no, and the finger cuts instead.
TEST_F(GameSceneGhostTest, AFigureWithoutFormsIgnoresTaps) {
  buildGhost("");
  EXPECT_EQ(ghost()->possibleStatesMask, Ghost::GHOST);
  EXPECT_FALSE(tap());
  EXPECT_FALSE(ghost()->resetToNextState());
  EXPECT_EQ(ghost()->ghostState, Ghost::GHOST);
  EXPECT_EQ(formsInLists(), 0);
}

TEST_F(GameSceneGhostTest, OnlyTapsWithinFortyUnitsChangeTheForm) {
  struct Case {
    float dx;
    bool taken;
  };
  for (const Case& c : {Case{39.5f, true}, Case{40, false}, Case{-39.5f, true}}) {
    SCOPED_TRACE(c.dx);
    buildGhost("bouncer='true'");
    EXPECT_EQ(tap(c.dx), c.taken);
  }
}

// A second change within the 0.16 s fade-out removes the fading form at
// once: one live form, at most one fading.
TEST_F(GameSceneGhostTest, AQuickSecondTapRemovesTheFadingForm) {
  buildGhost("bubble='true' grab='true' bouncer='true'");
  tap();
  runFor(0.4f);
  tap();  // the bubble fades, the hook comes
  ASSERT_EQ(count(scene->bubbles), 1);
  EXPECT_TRUE(at<Bubble>(scene->bubbles, 0)->popped);  // a fading bubble catches nothing
  tap();                                               // the hook fades, the bubble goes at once
  EXPECT_EQ(count(scene->bubbles), 0);
  EXPECT_EQ(count(scene->bungees), 1);
  EXPECT_EQ(count(scene->bouncers), 1);
}

// A bounce during the bouncer's fade-in leaves it fully shown; during its
// fade-out the bounce is not played and the fade runs to its end.
TEST_F(GameSceneGhostTest, ABounceCutsTheFadeInShortButNeverTheFadeOut) {
  buildGhost("bouncer='true'");
  tap();
  runFor(0.1f);
  GhostBouncer* bouncer = ghost()->bouncer.get();
  ASSERT_NE(bouncer, nullptr);
  ASSERT_LT(bouncer->color.a, 1);
  bouncer->playTimeline(0);
  EXPECT_EQ(bouncer->getCurrentTimelineIndex(), 0);
  EXPECT_EQ(bouncer->color.a, 1);
  tap();  // a fresh bouncer comes, this one fades out
  EXPECT_EQ(bouncer->getCurrentTimelineIndex(), Ghost::FADE_OUT);
  bouncer->playTimeline(0);
  EXPECT_EQ(bouncer->getCurrentTimelineIndex(), Ghost::FADE_OUT);
}

TEST_F(GameSceneGhostTest, ACandyCaughtByTheGhostBubbleWearsItsClouds) {
  buildGhost("bubble='true'", kGhostX, 200);
  tap();
  runFor(1.0f);  // the candy falls into the bubble
  ASSERT_EQ(scene->candyBubble, ghost()->bubble.get());
  EXPECT_FALSE(ghost()->cyclingEnabled);
  EXPECT_FALSE(ghost()->onTouchDownXY(kGhostX, kGhostY));
  auto* clouds = dynamic_cast<CandyInGhostBubbleAnimation*>(ghost()->bubble->animation.get());
  ASSERT_NE(clouds, nullptr);
  EXPECT_EQ(clouds->childsCount(), 5);
  EXPECT_EQ(clouds->getChild(4)->rotation, 350);
  // A tap on the candy pops the bubble, which brings the figure back.
  EXPECT_TRUE(tap());
  EXPECT_EQ(scene->candyBubble, nullptr);
  EXPECT_TRUE(ghost()->cyclingEnabled);
  EXPECT_EQ(ghost()->ghostState, Ghost::GHOST);
}

// The candy leaving the ghost's bubble for another turns the ghost back
// into its figure, which takes its older, fading bubble out of the list in
// the middle of the bubble step: the step still goes on to the bubbles
// after it (here one that takes a light bulb), and nothing is reported.
TEST_F(GameSceneGhostTest, AGhostChangingFormMidStepLeavesTheOtherBubblesStepped) {
  build(levelText(
      "<candy x='40' y='60'/><bubble x='80' y='200'/><bubble x='240' y='200'/>"
      "<lightBulb x='240' y='100' bulbNumber='first' litRadius='60'/>"
      "<ghost x='160' y='300' radius='60' angle='0' bubble='true'/><target x='300' y='420'/>"));
  tap();
  runFor(0.4f);
  tap();  // the first bubble fades, a second comes
  ASSERT_EQ(count(scene->bubbles), 4);
  Bubble* catcher = at<Bubble>(scene->bubbles, 0);
  Bubble* beyond = at<Bubble>(scene->bubbles, 1);
  Bubble* ghostBubble = ghost()->bubble.get();
  // The candy rides in the ghost's bubble into the first level bubble; the
  // bulb drifts into the second.
  scene->candy->setBubble(ghostBubble);
  scene->candyBubble = ghostBubble;
  ghostBubble->popped = true;
  ghost()->setCyclingEnabled(false);
  for (auto [body, place] : {std::pair<BindableGameObject*, Bubble*>{scene->candy.get(), catcher},
                             {at<LightBulb>(scene->lightBulbs, 0), beyond}}) {
    body->matPoint->pos = body->matPoint->prevPos = place->position();
  }
  AssertionCapture reports;
  scene->update(0);
  EXPECT_EQ(scene->candyBubble, catcher);
  EXPECT_EQ(ghost()->ghostState, Ghost::GHOST);
  EXPECT_EQ(at<LightBulb>(scene->lightBulbs, 0)->bubble(), beyond);
  EXPECT_EQ(reports.count(), 0);
}

TEST_F(GameSceneGhostTest, CuttingTheGhostRopeBringsTheFigureBack) {
  buildGhost("grab='true'", kGhostX + 20, 330);
  tap();
  runFor(0.1f);
  Grab* hook = ghost()->grab.get();
  ASSERT_NE(hook, nullptr);
  ASSERT_TRUE(hook->zovi);  // the candy was within the ring
  scene->cutWithLine(Vector{100, 320}, Vector{220, 320});
  runFor(0.05f);
  EXPECT_EQ(ghost()->ghostState, Ghost::GHOST);
  EXPECT_TRUE(ghost()->cyclingEnabled);
  runFor(0.5f);
  EXPECT_EQ(ghost()->grab, nullptr);
  EXPECT_EQ(count(scene->bungees), 0);
}

}  // namespace
