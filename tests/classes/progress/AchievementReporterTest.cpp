/*
 * Tests how play counters, closed boxes and box scores become achievement and leaderboard reports.
 * The reporter's calls need a GameCenter object to reach the achievements service, and part of
 * that work waits on the main thread queue, so the tests drain the queue before they look at the
 * service. Delayed reports wait on the timer queue, which runs here on a clock moved by hand. Most
 * of this state is shared by the whole process, so the fixture sets it up before each test and
 * puts it back afterwards.
 */
#include "classes/progress/AchievementReporter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameCenter/GameCenter.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/progress/KVBPreferencesKeys.h"
#include "classes/services/GameRoot.h"
#include "platform/AchievementsService.h"
#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/MainThreadQueue.h"
#include "platform/Paths.h"
#include "platform/TimerQueue.h"
#include "platform/UserDefaults.h"
#include "support/TempDir.h"
#include "tillerkit/helpers/ApplicationInfo.h"

namespace {

// Lets a test switch the hacked answer while the reporter is in use.
struct TestRoot : GameRoot {
  bool isMarkedHacked() const override { return hacked; }
  bool hacked = false;
};

class AchievementReporterTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The data folder is changed before the defaults and the configuration are reset, so that they
    // start from the temporary folder.
    Paths::setDataDir(data.path());
    UserDefaults::resetStandardUserDefaults();
    Config::reload();
    service.reset();
    // The whole record is saved before the bundle identifier is overwritten, and TearDown()
    // restores it. The identifier matters because it is the prefix of the reported names, as in
    // org.example.acTinBox.
    info = applicationInfo();
    applicationInfo().bundleIdentifier = "org.example";
    TimerQueue::shared().setClock(&clock);
    GameRoot::install(&root);
    center = create<GameCenter>();
    // Runs whatever creating the GameCenter object queued, so each test begins with an empty
    // queue.
    settle();
  }
  void TearDown() override {
    // A box closed in a test may leave a report waiting on the shared timer queue, which must not
    // fire during a later test.
    AchievementReporter::cancelDelayedPosts();
    center.reset();
    settle();
    // The root and the clock are members of the fixture, so the shared objects have to let go of
    // them before they are destroyed.
    GameRoot::install(nullptr);
    TimerQueue::shared().setClock(nullptr);
    applicationInfo() = info;
    service.reset();
    UserDefaults::resetStandardUserDefaults();
    Paths::setDataDir("");
  }

  static void settle() {
    while (!MainThreadQueue::shared().empty()) MainThreadQueue::shared().drain();
  }
  // How many reports of the achievement (suffix) went to the service.
  int sent(const std::string& suffix) {
    // Drains the queue first, since a report still waiting there would be missed. The count covers
    // everything since SetUp(), not since the last call.
    settle();
    int n = 0;
    for (const auto& r : service.reports()) n += r.identifier == "org.example" + suffix ? 1 : 0;
    return n;
  }

  TempDir data;
  ManualClock clock;
  TestRoot root;
  ApplicationInfo info;
  // A reference to the one service of the process, which is why it is reset both before and after
  // each test.
  AchievementsService& service = AchievementsService::shared();
  Ref<GameCenter> center;
};

// Each counter earns its achievement once, on the count that reaches it.
TEST_F(AchievementReporterTest, CountersEarnTheirAchievementsAtTheirCounts) {
  const struct {
    const char* key;
    // A std::function holds both the plain functions and the lambdas that give ropeCut() its
    // argument.
    std::function<void()> count;
    int reached;
    const char* suffix;
  } cases[] = {
      {AchievementCounterKeys::ROPES_CUT, [] { AchievementReporter::ropeCut(1); }, 100,
       ".acZoviCutter"},
      {AchievementCounterKeys::ROPES_CUT, [] { AchievementReporter::ropeCut(1); }, 800,
       ".acZoviCutterManiac"},
      {AchievementCounterKeys::ROPES_CUT, [] { AchievementReporter::ropeCut(1); }, 2000,
       ".acUltimatecZoviCutter"},
      {AchievementCounterKeys::BUBBLES_POPPED, AchievementReporter::bubblePopped, 50, ".acPopStar"},
      {AchievementCounterKeys::BUBBLES_POPPED, AchievementReporter::bubblePopped, 300,
       ".acPopLegend"},
      {AchievementCounterKeys::SPIDERS_BUSTED, AchievementReporter::spiderBusted, 40,
       ".acWebWrecker"},
      {AchievementCounterKeys::SPIDERS_BUSTED, AchievementReporter::spiderBusted, 200,
       ".acWebMaster"},
      {AchievementCounterKeys::CANDIES_LOST, AchievementReporter::candyLost, 50,
       ".acButterfingers"},
      {AchievementCounterKeys::CANDIES_LOST, AchievementReporter::candyLost, 200,
       ".acSugarSpiller"},
      {AchievementCounterKeys::CANDIES_UNITED, AchievementReporter::candiesUnited, 100,
       ".acSweetReunion"},
      {AchievementCounterKeys::SOCKS_USED, AchievementReporter::sockUsed, 200, ".acSockJuggler"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.suffix);
    // Starts two short of the goal. For 100 the counter is set to 98: the first count makes 99 and
    // sends nothing, the second makes 100 and sends the report, and the third makes 101 without
    // sending it again. Setting the counter anew also lets several rows share one key.
    KVBPreferences::sharedSetIntForKey(c.reached - 2, c.key);
    c.count();
    EXPECT_EQ(sent(c.suffix), 0);
    c.count();
    EXPECT_EQ(sent(c.suffix), 1);
    c.count();
    EXPECT_EQ(sent(c.suffix), 1);
    EXPECT_EQ(KVBPreferences::sharedGetIntForKey(c.key), c.reached + 1);
  }
}

TEST_F(AchievementReporterTest, SwipesAndEmptyBitesEarnTheirAchievements) {
  // Here the number in a single call matters, not the running total: four ropes at once earn the
  // first achievement and five the second, while an empty bite needs 9. The ropes cut add up to
  // 11, far below the lowest total of 100.
  AchievementReporter::ropeCut(2);
  AchievementReporter::mouthClosedEmpty(8);
  // Counts cannot be negative, so a sum of 0 means that none of the three was sent.
  EXPECT_EQ(sent(".acSwiftSlicer") + sent(".acSliceMaster") + sent(".acLipSmacker"), 0);
  AchievementReporter::ropeCut(4);
  EXPECT_EQ(sent(".acSwiftSlicer"), 1);
  EXPECT_EQ(sent(".acSliceMaster"), 0);
  AchievementReporter::ropeCut(5);
  EXPECT_EQ(sent(".acSliceMaster"), 1);
  AchievementReporter::mouthClosedEmpty(9);
  EXPECT_EQ(sent(".acLipSmacker"), 1);
}

// A box closed after its last level earns its own achievement and its blade
// at once, its Perfect one 3 s later when every level has 3 stars.
TEST_F(AchievementReporterTest, AClosedBoxEarnsItsAchievements) {
  for (int level = 0; level < KVBPreferences::LEVELS_PER_PACK; ++level) {
    // The arguments are the stars, the box and the level, with boxes and levels counted from 0.
    KVBPreferences::setStarsForPackLevel(3, 2, level);
  }
  AchievementReporter::boxClosed(2, 10);
  EXPECT_EQ(sent(".acTinBox"), 0) << "not after its last level";
  // Drops anything the first close may have scheduled, so a Perfect report seen later can only
  // come from the close after level 24.
  AchievementReporter::cancelDelayedPosts();
  AchievementReporter::boxClosed(2, 24);
  EXPECT_EQ(sent(".acTinBox"), 1);
  EXPECT_EQ(sent(".acBronzeBlade"), 1);
  clock.advance(2.9);
  // Moving the clock runs nothing by itself; runDue() fires the timers whose time has come. At 2.9
  // seconds the report is still waiting, and at 3 it goes out.
  TimerQueue::shared().runDue();
  EXPECT_EQ(sent(".acTinPerfect"), 0);
  clock.advance(0.1);
  TimerQueue::shared().runDue();
  EXPECT_EQ(sent(".acTinPerfect"), 1);
}

// The box's leaderboard gets the sum of its levels' saved scores, unless a
// level file of this run was found changed.
TEST_F(AchievementReporterTest, BoxScoresGoToTheLeaderboardOnlyWhenNotHacked) {
  KVBPreferences::setScoreForPackLevel(4000, 4, 0);
  KVBPreferences::setScoreForPackLevel(2500, 4, 24);
  // A score in another box, which must stay out of the sum 4000 + 2500 = 6500.
  KVBPreferences::setScoreForPackLevel(999, 5, 0);
  root.hacked = true;
  EXPECT_FALSE(AchievementReporter::reportBoxScore(4));
  root.hacked = false;
  EXPECT_TRUE(AchievementReporter::reportBoxScore(4));
  settle();
  const auto scores = service.scores();
  // Exactly one score shows that the refused call sent nothing, and the assertion stops the test
  // before it reads an element that does not exist.
  ASSERT_EQ(scores.size(), 1u);
  EXPECT_EQ(scores[0].leaderboard, "org.example.heartbox");
  EXPECT_EQ(scores[0].value, 6500);
}

TEST_F(AchievementReporterTest, WithoutTheGameCenterObjectCountersCountAndNothingIsSent) {
  center.reset();
  // One short of the 50 bubbles that earn an achievement, so the next one would send a report if
  // the GameCenter object were there. The counter still has to reach 50.
  KVBPreferences::sharedSetIntForKey(49, AchievementCounterKeys::BUBBLES_POPPED);
  AchievementReporter::bubblePopped();
  EXPECT_FALSE(AchievementReporter::reportBoxScore(0));
  EXPECT_EQ(KVBPreferences::sharedGetIntForKey(AchievementCounterKeys::BUBBLES_POPPED), 50);
  EXPECT_TRUE(service.reports().empty());
}

}  // namespace
