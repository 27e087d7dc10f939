/*
 * Launches the whole game through the GameTest fixture and checks what the application reports or
 * schedules around a run: launch analytics, the daily gift reminder, due local notifications and
 * push registration. Each test drives the app by launching, running frames, resigning or quitting,
 * then reads the shared services that the app wrote to. The calendar is manual, so wall time moves
 * only when a test advances it, while frames have to run before the app notices the change. The
 * last test needs no game and checks the token's hex form alone.
 */
#include "classes/app/KVBApp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "classes/app/LaunchedGame.h"
#include "classes/progress/KVBPreferences.h"
#include "platform/AnalyticsClient.h"
#include "platform/LocalNotifications.h"
#include "support/LoopbackServer.h"
#include "support/ScopedEnv.h"
#include "tillerkit/core/Alerts.h"

namespace {

using Dictionary = PlistValue::Dictionary;

class KVBAppTest : public GameTest {
protected:
  // The launch events the event analytics received, in order.
  static std::vector<AnalyticsClient::Record> launchEvents() {
    std::vector<AnalyticsClient::Record> launches;
    for (AnalyticsClient::Record& record : AnalyticsClient::events().records()) {
      // rfind with position 0 can match only at the start, so this is a prefix test.
      if (record.event.rfind("LAUNCH_", 0) == 0) launches.push_back(std::move(record));
    }
    return launches;
  }
};

// A tapped push message wins over the first launch; "via_push" is a number.
TEST_F(KVBAppTest, TheLaunchEventFollowsThePushMessageThenTheFirstLaunch) {
  const struct {
    bool launchedBefore;
    bool viaPush;
    const char* event;
    PlistValue viaPushValue;
  } cases[] = {
      {false, false, "LAUNCH_FIRST_TIME", PlistValue()},
      {false, true, "LAUNCH_SESSION_START", PlistValue(1)},
      {true, false, "LAUNCH_SESSION_START", PlistValue(0)},
      {true, true, "LAUNCH_SESSION_START", PlistValue(1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event);
    // A folder per case makes the next launch a first one again; the defaults are reset after the
    // switch so that none carry over from the previous case.
    TempDir installation;
    Paths::setDataDir(installation.path());
    UserDefaults::resetStandardUserDefaults();
    if (c.launchedBefore) {
      // A complete run, ended by quit, leaves its traces in this folder, so the launch under test
      // is no longer the first.
      launch();
      quit();
    }
    // The preparatory launch and earlier cases may have left events of their own, so only the
    // growth by one is checked.
    const size_t before = launchEvents().size();
    Dictionary options;
    if (c.viaPush) options[KVBApp::kRemoteNotificationLaunchKey] = Dictionary{{"aps", "hello"}};
    ASSERT_TRUE(launch(options).ready());
    const std::vector<AnalyticsClient::Record> launches = launchEvents();
    ASSERT_EQ(launches.size(), before + 1);
    EXPECT_EQ(launches.back().event, c.event);
    const auto viaPush = launches.back().parameters.find("via_push");
    // An absent parameter reads as an empty PlistValue, which is what the plain first launch
    // expects; a later launch without a push must carry 0.
    EXPECT_EQ(viaPush == launches.back().parameters.end() ? PlistValue() : viaPush->second,
              c.viaPushValue);
    quit();
  }
}

TEST_F(KVBAppTest, ResigningRearmsTheDailyGiftReminderForOneDayAfterTheLastGift) {
  LaunchedGame& running = launch();
  ASSERT_TRUE(running.ready()) << running.error();
  ASSERT_TRUE(running.framesUntilActive(ROOT_CHILD_MENU));  // the strings are loaded
  LocalNotifications& notifications = LocalNotifications::shared();
  const struct {
    // The reminder is due 24 hours after the gift: 10 hours since leaves 14 hours, or 50400
    // seconds, and 23.5 leaves 1800. At 25 the moment has passed, so none is expected and the
    // earlier one must be gone too.
    double hoursSinceGift;
    std::vector<double> reminderIn;  // seconds from now of the reminders with id 1
  } cases[] = {
      {10, {50400}},
      {25, {}},
      {23.5, {1800}},
      // A stamp far in the future waits one day, no more.
      {-1e10 / 3600, {86400}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hoursSinceGift);
    // An earlier reminder 1 and another notification are pending.
    KVBApp::scheduleLocalNotificationAfterWithMessageAndId(5, "earlier", 1);
    KVBApp::scheduleLocalNotificationAfterWithMessageAndId(7, "other", 2);
    Preferences::sharedSetDoubleForKey(kNow - c.hoursSinceGift * 3600,
                                       "LAST_DAILY_GIFT_TIME_STAMP");
    running.app().applicationWillResignActive(running.host());
    std::vector<double> reminders;
    int others = 0;
    for (const LocalNotification& n : notifications.scheduledLocalNotifications()) {
      // The id given when scheduling is found as a string key of userInfo.
      if (n.userInfo.count("1") != 0) {
        reminders.push_back(n.fireDate - kNow);
        EXPECT_EQ(n.alertBody, "Your daily gift is ready!");
        EXPECT_EQ(n.applicationIconBadgeNumber, 1);
      } else {
        ++others;
      }
    }
    EXPECT_EQ(reminders, c.reminderIn);
    // Replacing reminder 1 must leave the notification with id 2 pending.
    EXPECT_EQ(others, 1);
    // Back to active, so that the next case resigns from a running game, and with nothing pending
    // that would add to its counts.
    running.app().applicationDidBecomeActive(running.host());
    for (const LocalNotification& n : notifications.scheduledLocalNotifications()) {
      notifications.cancelLocalNotification(n.identifier);
    }
  }
}

TEST_F(KVBAppTest, ADueReminderIsShownOnceAndHandedToThePushClient) {
  LaunchedGame& running = launch();
  ASSERT_TRUE(running.ready()) << running.error();
  std::vector<AlertRequest> shown;
  setAlertPresenter([&shown](const AlertRequest& alert) { shown.push_back(alert); });
  KVBApp::scheduleLocalNotificationAfterWithMessageAndId(60, "gift", 1);
  running.frames(1);
  EXPECT_TRUE(PushClient::shared().acceptedLocalNotifications().empty());
  // Moves the calendar only; the reminder is noticed in the frames that follow.
  calendar->advance(60);
  running.frames(121);  // the schedule is looked at once a second
  // The presenter holds a reference to the local vector, so it must be removed before the test
  // returns.
  setAlertPresenter(nullptr);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].message, "gift");
  ASSERT_EQ(PushClient::shared().acceptedLocalNotifications().size(), 1u);
  EXPECT_EQ(PushClient::shared().acceptedLocalNotifications()[0].at("alert_body"),
            PlistValue("gift"));
  EXPECT_TRUE(LocalNotifications::shared().scheduledLocalNotifications().empty());
}

// Allowed notifications once: the next launch registers the device token and
// its tags with the push server, in a form POST of the push client.
TEST_F(KVBAppTest, ARegisteredPlayerHasTheTokenAndTagsPostedByThePushClient) {
  LoopbackServer server;
  server.serve("/register", LoopbackReply::with(200, "{\"tags\": {\"gift\": \"g-17\"}}"));
  launch();
  // Set during a first run and kept by quit, so that the second launch finds a player who already
  // allowed notifications.
  KVBPreferences::setRegisteredForNotification();
  quit();
  ScopedEnv env(Config::environmentName("push_server_url"), server.url(""));
  LaunchedGame& running = launch();
  env.restore();
  // The reply comes over a real socket, so the wait is bounded by real time, not by the game's
  // fixed step.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (PushClient::shared().confirmedRegistrations() == 0 &&
         std::chrono::steady_clock::now() < deadline) {
    running.frames(1);
    std::this_thread::yield();
  }
  ASSERT_EQ(server.requests().size(), 1u);
  const LoopbackRequest request = server.requests()[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.header("content-type"), "application/x-www-form-urlencoded");
  const std::string token =
      Preferences::sharedGetStringForKey("PREFS_PUSH_DEVICE_TOKEN").asString();
  // 64 digits are 32 bytes at two digits each.
  EXPECT_EQ(token.size(), 64u);
  EXPECT_NE(request.body.find("token=" + token), std::string::npos) << request.body;
  // The tags travel as percent-encoded JSON, in their fixed order.
  const std::string body = request.body;
  size_t last = 0;
  for (const char* name :
       {"age", "boxes_unlocked", "levels_won", "banners_shown", "banners_clicked", "sp_used",
        "sp_left", "language", "our_games_installed"}) {
    // Decoded, the pattern for the first tag is "name":"age". Each match must lie beyond the
    // previous one, which proves the order.
    const size_t at = body.find("%22name%22%3A%22" + std::string(name) + "%22");
    ASSERT_NE(at, std::string::npos) << name;
    EXPECT_GT(at, last) << name;
    last = at;
  }
  EXPECT_EQ(PushClient::shared().tagValue("gift"), "g-17");
}

TEST(KVBAppToken, EachByteBecomesTwoLowerCaseHexDigits) {
  // 0x0A keeps its leading zero, so the length is always twice the byte count.
  EXPECT_EQ(KVBApp::deviceTokenHex({0x0A, 0xFF}), "0aff");
  EXPECT_EQ(KVBApp::deviceTokenHex({}), "");
}

}  // namespace
