/*
 * Runs GameCenter against the shared AchievementsService, which keeps the reports, scores and
 * banners the tests read back. A report passes from the static GameCenter calls through a queue to
 * the service, and the answers arrive when settle drains the main-thread queue, so a test decides
 * when they come. Players' records are files in a temporary data directory. Service, queue, paths,
 * configuration and application info belong to the whole process, so SetUp puts them in a known
 * state and TearDown puts them back.
 */
#include "GameCenter/GameCenter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/Config.h"
#include "platform/KeyedArchive.h"
#include "platform/MainThreadQueue.h"
#include "platform/Paths.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/helpers/ApplicationInfo.h"

namespace {

// The bundle identifier from SetUp followed by the achievement's suffix.
const std::string kPopStar = "org.example.acPopStar";
const std::string kWebWrecker = "org.example.acWebWrecker";

class GameCenterTest : public ::testing::Test {
protected:
  void SetUp() override {
    Paths::setDataDir(data.path());
    Config::reload();
    service.reset();
    // Saved before the two changes below, so that TearDown can put the real values back.
    info = applicationInfo();
    applicationInfo().bundleIdentifier = "org.example";
    applicationInfo().systemVersion = "9.0";
  }
  void TearDown() override {
    center.reset();
    // Answers still waiting are run now; left in the shared queue, they would reach the next test.
    settle();
    service.reset();
    applicationInfo() = info;
    // The environment goes back before the reload, so no override set by a test is in place when
    // Config loads again.
    env.restore();
    Config::reload();
    Paths::setDataDir("");
  }

  // Runs the service's answers, and the answers they lead to.
  static void settle() {
    while (!MainThreadQueue::shared().empty()) MainThreadQueue::shared().drain();
  }
  // A failed ASSERT here ends only this helper; the calling test goes on.
  void signIn() {
    center = create<GameCenter>();
    settle();
    ASSERT_TRUE(center->isLoggedIn());
  }
  static void report(const std::string& identifier, float percent) {
    GameCenter::reportAchievementIdentifierPercentComplete(identifier, percent);
  }
  // The percentages the service accepted, in order, for one achievement.
  std::vector<double> sent(const std::string& identifier) const {
    std::vector<double> list;
    for (const auto& r : service.reports()) {
      if (r.identifier == identifier) list.push_back(r.percentComplete);
    }
    return list;
  }
  size_t bannersShown() const { return service.bannersShown().size(); }

  TempDir data;
  ScopedEnv env;
  ApplicationInfo info;
  AchievementsService& service = AchievementsService::shared();
  Ref<GameCenter> center;
};

TEST_F(GameCenterTest, ACompletedAchievementIsSentAndAnnouncedOnce) {
  signIn();
  report(kPopStar, 150);
  settle();
  EXPECT_EQ(sent(kPopStar), std::vector<double>{100}) << "150 percent is sent as 100";
  ASSERT_EQ(bannersShown(), 1u);
  EXPECT_EQ(service.bannersShown()[0].title, "Pop Star");
  // The achievement is already recorded as complete, so this one is neither sent nor announced.
  report(kPopStar, 100);
  settle();
  EXPECT_EQ(sent(kPopStar).size(), 1u);
  EXPECT_EQ(bannersShown(), 1u);
}

TEST_F(GameCenterTest, ThisDeviceNeverReportsLessThanItRecorded) {
  signIn();
  report(kWebWrecker, 60);
  report(kWebWrecker, 40);
  settle();
  // The 40 is raised to the recorded 60 and still sent; only a completed achievement is held back.
  EXPECT_EQ(sent(kWebWrecker), (std::vector<double>{60, 60}));
  EXPECT_EQ(bannersShown(), 0u);
}

TEST_F(GameCenterTest, AnAchievementCompleteOnTheServiceIsNotSentAgain) {
  service.setAuthenticateHandler(nullptr);
  service.reportAchievement({kPopStar, 100}, nullptr);  // from another device
  settle();
  signIn();
  report(kPopStar, 100);
  settle();
  // The one report is the direct one above. The data directory is new, so GameCenter can know of
  // the completion only from the service.
  EXPECT_EQ(sent(kPopStar).size(), 1u);
  EXPECT_EQ(bannersShown(), 0u);
}

// Reports leave one at a time: the next goes when the service has answered.
TEST_F(GameCenterTest, ReportsGoOutOneAfterTheOtherInOrder) {
  signIn();
  report(kPopStar, 100);
  report(kWebWrecker, 50);
  report(kPopStar + "2", 10);
  EXPECT_EQ(service.reports().size(), 1u);
  // The report in flight keeps its place in the queue until it is answered, so one sent still
  // leaves three queued.
  EXPECT_EQ(center->queuedAchievementsCount(), 3u);
  settle();
  const auto reports = service.reports();
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].identifier, kPopStar);
  EXPECT_EQ(reports[1].identifier, kWebWrecker);
  EXPECT_EQ(reports[2].identifier, kPopStar + "2");
  EXPECT_EQ(center->queuedAchievementsCount(), 0u);
}

// A refused report waits in the player's file, across launches, and goes out
// at the next sign-in, without a second banner.
TEST_F(GameCenterTest, ARefusedReportIsSentAgainAtTheNextSignIn) {
  signIn();
  service.setReachable(false);
  report(kPopStar, 100);
  settle();
  EXPECT_TRUE(sent(kPopStar).empty());
  // The banner does not wait for the service to accept the report.
  EXPECT_EQ(bannersShown(), 1u);
  ASSERT_TRUE(center->storedAchievementsDictionary());
  EXPECT_EQ(center->storedAchievementsDictionary()->at(kPopStar), 100.0);

  // Stands for a new launch: the object goes and the service is reset, but the data directory
  // stays, so the waiting report has to come from the player's file.
  center.reset();
  service.reset();
  service.setReachable(true);
  signIn();
  settle();
  EXPECT_EQ(sent(kPopStar), std::vector<double>{100});
  EXPECT_EQ(bannersShown(), 1u);
  // An accepted report leaves the file's dictionary, which stays present but empty.
  EXPECT_TRUE(center->storedAchievementsDictionary()->empty());
}

// Signing out drops the queue and the records; the answer to the report in
// flight, arriving afterwards, changes nothing.
TEST_F(GameCenterTest, SigningOutEmptiesTheQueue) {
  signIn();
  service.setReachable(false);
  report(kPopStar, 100);
  report(kWebWrecker, 100);
  service.signOut();
  // Called directly, before settle, so the queue is dropped while the first report is still
  // unanswered.
  center->authenticationChanged();
  EXPECT_FALSE(center->isLoggedIn());
  EXPECT_EQ(center->queuedAchievementsCount(), 0u);
  settle();
  // Signed out there is no dictionary at all; signed in with nothing waiting there is an empty
  // one, as checked at the end.
  EXPECT_FALSE(center->storedAchievementsDictionary());
  EXPECT_FALSE(center->cachedAchievementsDictionary());
  // Made while signed out, these are dropped and not kept for the next sign-in.
  report(kWebWrecker, 100);
  GameCenter::reportScoreForCategory(10, "org.example.paperbox");
  settle();
  EXPECT_TRUE(service.reports().empty());
  EXPECT_TRUE(service.scores().empty());

  service.setReachable(true);
  service.signIn();
  settle();
  EXPECT_TRUE(center->isLoggedIn());
  EXPECT_TRUE(center->storedAchievementsDictionary()->empty()) << "nothing was stored";
}

// Each player's records are keyed archives named from the player's
// identifier in hex, readable by the player alone.
TEST_F(GameCenterTest, EachPlayerHasRecordsOfTheirOwn) {
  signIn();
  report(kPopStar, 100);
  settle();
  const std::string cached = data.file("cachedAchievements_473a6c6f63616c");  // "G:local"
  // Hides the fixture's member of the same name for the rest of this test.
  struct stat info {};
  ASSERT_EQ(stat(cached.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  const auto archived = KeyedArchive::unarchive(AtomicFile::read(cached).value_or(""));
  ASSERT_TRUE(archived);
  EXPECT_EQ((*archived)["org.example.acPopStar"].asReal(), 100.0);

  // This id contains a path step. In hex "../" becomes 2e2e2f, so the file name has no separator
  // and the file stays in the data directory.
  env.set(Config::environmentName("game_center_player_id"), "G:../other");
  service.signIn();
  settle();
  // The first player's completed record must not show up for the second.
  EXPECT_TRUE(center->cachedAchievementsDictionary()->empty());
  report(kPopStar, 100);
  settle();
  EXPECT_EQ(bannersShown(), 2u) << "a new completion for this player";
  EXPECT_EQ(stat(data.file("cachedAchievements_473a2e2e2f6f74686572").c_str(), &info), 0);
}

TEST_F(GameCenterTest, ScoresAreReportedForTheSignedInPlayer) {
  signIn();
  GameCenter::reportScoreForCategory(4321, "org.example.tinbox");
  settle();
  const auto scores = service.scores();
  ASSERT_EQ(scores.size(), 1u);
  // The caller names only the score and the leaderboard; the player is filled in from the sign-in.
  EXPECT_EQ(scores[0].player, "G:local");
  EXPECT_EQ(scores[0].leaderboard, "org.example.tinbox");
  EXPECT_EQ(scores[0].value, 4321);
}

TEST_F(GameCenterTest, WithoutSupportThereIsNoInstanceAndNothingIsReported) {
  // Set before the object is created, replacing the 9.0 from SetUp. The signIn helper is not used
  // because it insists on being logged in.
  applicationInfo().systemVersion = "4.0";
  center = create<GameCenter>();
  settle();
  EXPECT_FALSE(center->isAvailable());
  // The object exists but is not offered as the instance, so the static calls below find nobody to
  // report through.
  EXPECT_EQ(GameCenter::instance(), nullptr);
  report(kPopStar, 100);
  GameCenter::reportScoreForCategory(1, "org.example.tinbox");
  settle();
  EXPECT_TRUE(service.reports().empty());
  EXPECT_TRUE(service.scores().empty());
}

TEST_F(GameCenterTest, ASecondObjectIsReported) {
  signIn();
  AssertionCapture capture;
  Ref<GameCenter> second = create<GameCenter>();
  EXPECT_EQ(capture.count(), 1);
  // The newer object takes over as the instance even though creating it was reported.
  EXPECT_EQ(GameCenter::instance(), second.get());
  second.reset();
  // Whatever the second object left in the queue runs here, after it is gone.
  settle();
}

}  // namespace
