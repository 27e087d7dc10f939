/*
 * Checks a dispatcher that calls its registered delegates when more than half an hour has passed
 * since the last time, which it keeps as text in the preferences. A manual clock replaces real
 * time, and the data folder is a temporary one, so each test starts with no stored time. The fire
 * helper returns how many delegates were called, which is 2 or 0 in these tests. Time is stored to
 * the minute, and several expected values follow from that.
 */
#include "tillerkit/core/PeriodicalUpdateDispatcher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "tillerkit/core/Preferences.h"

namespace {

// 2024-01-15 14:00:00 UTC: far from any zone's daylight-saving change.
constexpr double kMonday = 1705327200;
constexpr const char* kKey = PeriodicalUpdateDispatcher::kLastUpdateKey;

class Counter : public PeriodicalUpdateDispatcherDelegate {
public:
  Counter(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {}
  void firePeriodicalUpdate() override { log->push_back(name); }
  std::string name;
  std::vector<std::string>* log;
};

class PeriodicalUpdateDispatcherTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The folder must be set before the shared store is dropped, so that the store made next
    // belongs to this test's folder.
    Paths::setDataDir(dir.path());
    UserDefaults::resetStandardUserDefaults();
    dispatcher->setClock(&clock);
    dispatcher->registerForPeriodicalUpdates(&first);
    // A null delegate is put between the two real ones to show that it is skipped and does not
    // break the order.
    dispatcher->registerForPeriodicalUpdates(nullptr);
    dispatcher->registerForPeriodicalUpdates(&second);
  }
  void TearDown() override {
    UserDefaults::resetStandardUserDefaults();
    Paths::setDataDir("");
  }
  std::string stored() { return Preferences::sharedGetStringForKey(kKey).asString(); }
  // Fires and answers how many objects were called.
  size_t fire() {
    size_t before = log.size();
    dispatcher->firePeriodicalUpdate();
    return log.size() - before;
  }

  TempDir dir;
  ManualClock clock{kMonday};
  std::vector<std::string> log;
  Counter first{"first", &log}, second{"second", &log};
  // Declared last and therefore destroyed first, while the clock and the counters it was given
  // still exist.
  Ref<PeriodicalUpdateDispatcher> dispatcher = create<PeriodicalUpdateDispatcher>();
};

TEST_F(PeriodicalUpdateDispatcherTest, FiresAtMostOncePerHalfHour) {
  // With no stored time the interval is the largest int, which always exceeds the half hour.
  EXPECT_EQ(dispatcher->getIntervalSinceLastUpdate(), 2147483647.0);
  EXPECT_EQ(fire(), 2u) << "first use";
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"})) << "registration order";
  EXPECT_FALSE(stored().empty());

  clock.advance(60);
  EXPECT_EQ(fire(), 0u) << "a minute later";
  // 60 + 29 * 60 is 1800 seconds, exactly the limit. The start time is a whole minute, so nothing
  // was lost when it was stored.
  clock.advance(29 * 60);
  EXPECT_EQ(fire(), 0u) << "exactly 30 minutes is not more than 30";
  clock.advance(60);
  EXPECT_EQ(fire(), 2u) << "31 minutes after the stored time";
  EXPECT_EQ(dispatcher->getIntervalSinceLastUpdate(), 0) << "the fresh time was stored";
}

TEST_F(PeriodicalUpdateDispatcherTest, UnreadableOrFutureTimesCountAsDue) {
  // Each entry breaks the form in one way, such as a lowercase day period, hour 14 on a 12-hour
  // clock, a 30th of February, extra text at the end, or a number in place of a string.
  std::vector<PlistValue> unreadable = {
      PlistValue(""),
      PlistValue("garbage"),
      PlistValue("2024-01-15 02:00 nachm."),  // another language's day period
      PlistValue("2024-01-15 02:00 pm"),
      PlistValue("2024-01-15 14:00 PM"),
      PlistValue("2024-02-30 02:00 PM"),
      PlistValue("2024-01-15 02:00 PM trailing"),
      PlistValue(42),
  };
  for (const PlistValue& value : unreadable) {
    Preferences::sharedSetObjectForKey(value, kKey);
    EXPECT_EQ(fire(), 2u) << value.asString();
    EXPECT_LT(dispatcher->getIntervalSinceLastUpdate(), 60) << value.asString();
  }

  clock.advance(3600);
  // Stores a time one hour ahead; moving the clock back then leaves that time in the future.
  dispatcher->updateLastFireTime();
  clock.advance(-3600);
  EXPECT_EQ(fire(), 2u) << "a time in the future: the clock was set back";
  EXPECT_EQ(fire(), 0u) << "and the fresh time holds";
}

// The stored text is a contract with earlier runs: fixed form, local time,
// 12-hour clock with AM/PM whatever the language.
TEST_F(PeriodicalUpdateDispatcherTest, StoresLocalTimeInTheFixedForm) {
  ScopedEnv env("TZ", "UTC0");
  // Changing the variable is not enough: the C library takes up the new zone when tzset runs.
  tzset();
  const std::pair<double, const char*> cases[] = {
      {kMonday, "2024-01-15 02:00 PM"},
      {kMonday - 14 * 3600 + 30 * 60 + 59, "2024-01-15 12:30 AM"},
      {kMonday - 2 * 3600 + 5 * 60, "2024-01-15 12:05 PM"},
      {kMonday + 10 * 3600 - 60, "2024-01-15 11:59 PM"},
  };
  for (auto [time, text] : cases) {
    ManualClock at(time);
    dispatcher->setClock(&at);
    dispatcher->updateLastFireTime();
    EXPECT_EQ(stored(), text);
    EXPECT_EQ(dispatcher->getIntervalSinceLastUpdate(), std::fmod(time, 60.0)) << text;
  }
  // The clock of the last pass no longer exists, so the dispatcher must be pointed back at the
  // fixture's clock.
  dispatcher->setClock(&clock);
  env.restore();
  tzset();
}

TEST(PeriodicalUpdateDispatcherShared, IsOneInstance) {
  EXPECT_NE(PeriodicalUpdateDispatcher::sharedDispatcher(), nullptr);
  EXPECT_EQ(PeriodicalUpdateDispatcher::sharedDispatcher(),
            PeriodicalUpdateDispatcher::sharedDispatcher());
}

}  // namespace
