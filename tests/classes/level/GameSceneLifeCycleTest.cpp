// How levels enter and leave the scene: restart, reload, the next level and
// the last level of a box, refused files, the picker's list, the tear-down,
// and the opening camera.

#include <optional>
#include <string>

#include "GameSceneFixture.h"
#include "classes/level/FingerCut.h"
#include "classes/level/objects/Star.h"
#include "classes/progress/KVBPreferences.h"
#include "support/ScopedEnv.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/MathHelpers.h"

namespace {

// A level with `stars` stars.
std::string levelWithStars(int stars) {
  std::string elements = "<candy x='160' y='150'/><grab x='160' y='50' length='70' radius='-1'/>";
  for (int i = 0; i < stars; ++i)
    elements += "<star x='160' y='" + std::to_string(220 + 50 * i) + "'/>";
  return levelText(elements + "<target x='160' y='420'/>");
}

class GameSceneLifeCycleTest : public GameSceneTest {
protected:
  void SetUp() override { launchScene(); }
};

// A restart builds every object anew from the document the root holds, and
// every build counts an attempt.
TEST_F(GameSceneLifeCycleTest, ARestartBuildsTheLevelAgain) {
  GameScene& level = build(levelWithStars(2));
  Ref<BindableGameObject> firstCandy = level.candy;
  level.restart();
  EXPECT_NE(level.candy.get(), firstCandy.get());
  EXPECT_EQ(count(level.stars), 2);
  EXPECT_EQ(delegate.reloads, 2);
  EXPECT_EQ(KVBPreferences::getAttemptsForPackLevel(0, 0), 2);
}

// A reload reads the level's file again and rebuilds at once; with the
// restart fade asked for it only starts the fade.
TEST_F(GameSceneLifeCycleTest, AReloadReadsTheFileAgain) {
  GameScene& level = build(levelWithStars(1));
  root.level = 4;
  writeLevelFile("1_5.xml", levelWithStars(3));
  level.reload();
  EXPECT_EQ(count(level.stars), 3);
  ASSERT_EQ(root.checkedFiles.size(), 1u);
  EXPECT_EQ(root.checkedFiles[0], levelWithStars(3));
  EXPECT_EQ(delegate.reloads, 2);

  Ref<BindableGameObject> candy = level.candy;
  level.animateRestartDim = true;
  level.reload();
  EXPECT_EQ(level.candy.get(), candy.get());
  EXPECT_EQ(level.restartState, 0);
  EXPECT_FLOAT_EQ(level.dimTime, 0.15f);
  for (int i = 0; i < 20; ++i) level.dd->update(0.016f);
  EXPECT_EQ(delegate.infoPopups, 1);
}

// The next level of the box is loaded and built at once, without the fade;
// after the last level of a box there is none.
TEST_F(GameSceneLifeCycleTest, TheNextLevelFollowsUntilTheLastOfTheBox) {
  writeLevelFile("1_2.xml", levelWithStars(2));
  writeLevelFile("1_25.xml", levelWithStars(3));
  GameScene& level = build(levelWithStars(1));
  level.animateRestartDim = true;
  level.loadNextMap();
  EXPECT_EQ(root.level, 1);
  EXPECT_EQ(root.mapName, "1_2.xml");
  EXPECT_FALSE(level.animateRestartDim);
  EXPECT_EQ(count(level.stars), 2);

  root.level = 23;
  level.loadNextMap();
  EXPECT_EQ(root.level, 24);
  EXPECT_EQ(count(level.stars), 3);

  AssertionCapture reports;
  Ref<BindableGameObject> candy = level.candy;
  level.loadNextMap();
  EXPECT_EQ(reports.count(), 1);
  EXPECT_EQ(root.level, 24);
  EXPECT_EQ(level.candy.get(), candy.get());
}

// A file that is missing, does not parse, has no creature, more objects than
// any level needs (a hundred thousand stars took 2 GB), more rope than its
// budget or a number out of any level's range is refused, and said in the log as a warning: the
// level being played stays and the move to the next level is undone.
TEST_F(GameSceneLifeCycleTest, ARefusedFileKeepsTheLevelAndUndoesTheAdvance) {
  const auto withObjects = [](const std::string& objects) {
    return "<level><objects><candy x='1' y='1'/>" + objects + "<target x='9' y='9'/></objects>" +
           "</level>";
  };
  std::string stars;
  for (int i = 0; i < 100000; ++i) stars += "<star x='5' y='5'/>";
  const struct {
    const char* what;
    std::optional<std::string> text;  // none: no file
  } cases[] = {
      {"missing", std::nullopt},
      {"not XML", "<level><objects><candy x='1'"},
      {"no creature", "<level><objects><candy x='1' y='1'/></objects></level>"},
      {"100000 stars", withObjects(stars)},
      {"a coordinate out of range", withObjects("<star x='1e9' y='5'/>")},
      {"a length that is no number", withObjects("<grab x='5' y='5' length='-nan'/>")},
      {"a coordinate out of range after a blank", withObjects("<star x=' 1e9' y='5'/>")},
      {"a radius that is no number", withObjects("<star x='5' y='5' radius='inf'/>")},
      {"ropes too costly in all", withObjects("<grab x='5' y='5' radius='-1' length='9999'/>"
                                              "<grab x='5' y='5' radius='-1' length='9999'/>"
                                              "<grab x='5' y='5' radius='-1' length='9999'/>")},
      {"a rope of a negative length", withObjects("<grab x='5' y='5' radius='-1' length='-5'/>")},
  };
  GameScene& level = build(levelWithStars(1));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(levelFiles.file("1_2.xml").c_str());
    if (c.text) writeLevelFile("1_2.xml", *c.text);
    root.level = 0;
    root.mapName = "1_1.xml";
    Ref<BindableGameObject> candy = level.candy;
    AssertionCapture reports;
    testing::internal::CaptureStderr();
    level.loadNextMap();
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("warning: Level file \"1_2.xml\" refused"), std::string::npos) << logged;
    ASSERT_GE(reports.count(), 1);
    EXPECT_EQ(reports.messages().back().rfind("Level file \"1_2.xml\" refused", 0), 0u);
    EXPECT_EQ(root.level, 0);
    EXPECT_EQ(root.mapName, "1_1.xml");
    EXPECT_EQ(level.candy.get(), candy.get());
    EXPECT_EQ(count(level.stars), 1);
  }
}

// In picker mode levels come from the configured picker server, over https
// (plain http only to this machine); without one nothing loads, and the
// list's move is undone.
TEST_F(GameSceneLifeCycleTest, PickerLevelsNeedAConfiguredHttpsServer) {
  GameScene& level = build(levelWithStars(1));
  root.picker = true;
  root.mapsList = {"a.xml", "b.xml"};
  const struct { const char* server; } cases[] = {{""}, {"http://example.com/levels"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.server);
    ScopedEnv server("GULPO_CFG_MAP_PICKER_URL", c.server);
    root.mapName = "a.xml";
    AssertionCapture reports;
    level.loadNextMap();
    EXPECT_EQ(reports.count(), 1);
    EXPECT_EQ(root.mapName, "a.xml");
    EXPECT_EQ(count(level.stars), 1);
  }
}

// Tear-down sends the level's figures and leaves no level object behind.
TEST_F(GameSceneLifeCycleTest, HideTearsTheLevelDown) {
  GameScene& level = build(levelWithStars(3));
  level.ropesCutFromLevelStart = 2;
  level.starsCollected = 1;
  level.hide();
  ASSERT_EQ(analytics.events.size(), 2u);
  EXPECT_EQ(analytics.events[0].name, "LEVSCR_ROPES_CUT");
  EXPECT_EQ(analytics.events[0].parameters.at("ropes_cut").asInteger(), 2);
  EXPECT_EQ(analytics.events[0].parameters.at("level").asString(), "0-0");
  EXPECT_EQ(analytics.events[1].name, "LEVSCR_STARS_COLLECTED");
  EXPECT_FALSE(level.candy);
  EXPECT_FALSE(level.target);
  EXPECT_FALSE(level.stars);
  EXPECT_FALSE(level.bungees);
  EXPECT_EQ(Lantern::getAllLanterns()->count(), 0);
  level.hide();
  EXPECT_EQ(analytics.events.size(), 2u);
}

// The camera stands at the origin when the map fits the screen; a wider or
// taller map arms the opening flight from its far side to the candy.
TEST_F(GameSceneLifeCycleTest, TheOpeningFlightStartsAtTheFarSideOfTheMap) {
  const struct {
    const char* map;
    int candyX;
    int candyY;
    bool flight;
    Vector start;
    Vector goal;
  } cases[] = {
      {"<map width='320' height='480'/>", 160, 150, false, {0, 0}, {0, 0}},
      {"<map width='321' height='480'/>", 300, 150, true, {0, 0}, {1, 0}},
      {"<map width='640' height='480'/>", 100, 150, true, {320, 0}, {0, 0}},
      {"<map width='640' height='480'/>", 400, 150, true, {0, 0}, {240, 0}},
      {"<map width='320' height='960'/>", 160, 900, true, {0, 0}, {0, 480}},
      {"<map width='320' height='960'/>", 160, 100, true, {0, 480}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.map) + " candy " + std::to_string(c.candyX));
    GameScene& level =
        build(levelText("<candy x='" + std::to_string(c.candyX) + "' y='" +
                            std::to_string(c.candyY) + "'/><target x='160' y='420'/>",
                        std::string(c.map) + "<gameDesign zoviPhysicsSpeed='1'/>"));
    EXPECT_EQ(level.ignoreTouches, c.flight);
    expectNear(level.camera->pos, c.start);
    EXPECT_EQ(level.camera->type, c.flight ? 0 : 1);
    const float distance = c.flight ? vectDistance(c.start, c.goal) : -1;
    EXPECT_NEAR(level.initialCameraToStarDistance, distance, 1e-3);
  }
}

// While a hint gesture is shown, trails fade at 7 a second.
TEST_F(GameSceneLifeCycleTest, TheReplayStepFadesTrails) {
  GameScene& level = build(levelWithStars(0));
  level.onHintMovedFromToIndex(Vector{0, 0}, Vector{10, 0}, 0);
  Ref<FingerCut> fading = create<FingerCut>();
  fading->life = 0.1f;
  level.fingerCuts[0]->addObject(fading.get());
  level.replayUpdate(0.016f);
  ASSERT_EQ(level.fingerCuts[0]->count(), 1);
  EXPECT_NEAR(level.fingerCuts[0]->objectAs<FingerCut>(0)->life, 1 - 7 * 0.016f, 1e-6);
  level.hintFinishMove(nullptr);
  EXPECT_EQ(level.fingerCuts[0]->count(), 0);
}

}  // namespace
