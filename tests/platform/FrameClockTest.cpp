/*
 * Checks the frame clock's two modes, a fixed step and real time, without waiting: time and
 * sleeping are functions the tests supply, so a test moves the time by hand to stand for a frame's
 * work.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/FrameClock.h"

namespace {

using namespace std::chrono_literals;
using TimePoint = FrameClock::Clock::time_point;

// A clock that moves only when the loop "works" or "sleeps".
struct FakeTime {
  TimePoint now{};
  std::vector<TimePoint> sleeps;

  // The clock's functions point back to this object, which must therefore outlive the clock and
  // stay in place.
  FrameClock clock(bool fixedStep) {
    return FrameClock(
        fixedStep, [this] { return now; },
        [this](TimePoint until) {
          sleeps.push_back(until);
          // A tick already past must not turn the time back.
          now = std::max(now, until);
        });
  }
};

TEST(FrameClock, FixedStepNeverSleepsAndAlwaysAdvancesOneSixtieth) {
  FakeTime time;
  FrameClock clock = time.clock(true);
  for (int i = 0; i < 5; ++i) {
    EXPECT_DOUBLE_EQ(clock.nextFrame(), 1.0 / 60.0);
    time.now += 40ms;  // slow frames change nothing
  }
  EXPECT_TRUE(time.sleeps.empty());
}

TEST(FrameClock, RealTimeSleepsToTicksThatDoNotDrift) {
  FakeTime time;
  FrameClock clock = time.clock(false);
  const TimePoint start = time.now;
  // The first call has no earlier frame to measure: it reports one tick and does not sleep, so the
  // sixty frames below start from `start`.
  EXPECT_DOUBLE_EQ(clock.nextFrame(), 1.0 / 60.0);
  for (int frame = 1; frame <= 60; ++frame) {
    // The clock sleeps the remaining 11.7 ms of each tick. Sleeping a full tick after the work
    // would make sixty frames last 1.3 s.
    time.now += 5ms;  // the frame's work
    EXPECT_NEAR(clock.nextFrame(), 1.0 / 60.0, 1e-6);
  }
  EXPECT_NEAR(std::chrono::duration<double>(time.now - start).count(), 1.0, 1e-6)
      << "sixty frames take one second";
}

TEST(FrameClock, AfterAStallTheScheduleRestartsInsteadOfRushing) {
  FakeTime time;
  FrameClock clock = time.clock(false);
  clock.nextFrame();
  // Twelve ticks pass in 200 ms; a clock that caught up on them would let the next frames through
  // without sleeping.
  time.now += 200ms;
  EXPECT_NEAR(clock.nextFrame(), 0.2, 1e-6) << "the stalled frame reports the time it took";
  const TimePoint afterStall = time.now;
  clock.nextFrame();
  EXPECT_NEAR(std::chrono::duration<double>(time.now - afterStall).count(), 1.0 / 60.0, 1e-6)
      << "the next frame waits a full tick";
}

}  // namespace
