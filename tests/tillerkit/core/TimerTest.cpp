/*
 * Drives timers through a queue on a manual clock, so ticks can be counted without real waiting. A
 * test hands its timer the fixture's queue, starts it and calls run, which moves the clock before
 * letting the queue fire what is due. A tick arrives as update, or as the selector on a target
 * when both are set.
 */
#include "tillerkit/core/Timer.h"

#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/TimerQueue.h"
#include "tillerkit/base/Diagnostics.h"

namespace {

class CountingTimer : public Timer {
public:
  void update() override {
    ++updates;
    if (updates == stopAfter) {
      stopTimer();
    }
  }
  int updates = 0;
  // The count starts at 0 and only rises, so -1 is not reached and the timer runs on until
  // something else stops it.
  int stopAfter = -1;
};

class Target : public Object {
public:
  void tick() { ++ticks; }
  int ticks = 0;
};

class TimerTest : public ::testing::Test {
protected:
  // Runs the queue `frames` times, the clock moving `step` seconds before each.
  void run(int frames, double step) {
    for (int i = 0; i < frames; ++i) {
      clock.advance(step);
      queue.runDue();
    }
  }

  // Declared before the queue, which is built with its address and destroyed first.
  ManualClock clock;
  TimerQueue queue{&clock};
};

TEST_F(TimerTest, TicksOncePerIntervalUntilStopped) {
  Ref<CountingTimer> timer = create<CountingTimer>();
  timer->setTimerQueue(&queue);
  timer->setTimerInterval(0.25f);
  timer->startTimer();
  // Ten steps of 0.125 s make 1.25 s, which holds five intervals of 0.25 s. Both values are exact
  // in binary, so rounding cannot cost a tick.
  run(10, 0.125);
  EXPECT_EQ(timer->updates, 5);
  timer->stopTimer();
  run(10, 0.125);
  EXPECT_EQ(timer->updates, 5);
  EXPECT_EQ(queue.pendingCount(), 0);
}

TEST_F(TimerTest, AnIntervalOfZeroTicksOncePerRun) {
  Ref<CountingTimer> timer = create<CountingTimer>();
  timer->setTimerQueue(&queue);
  timer->startTimer();
  run(3, 0);
  EXPECT_EQ(timer->updates, 3);
}

TEST_F(TimerTest, ATickThatStopsTheTimerIsItsLast) {
  Ref<CountingTimer> timer = create<CountingTimer>();
  timer->setTimerQueue(&queue);
  timer->stopAfter = 2;
  timer->startTimer();
  run(5, 0);
  EXPECT_EQ(timer->updates, 2);
  EXPECT_FALSE(timer->isTimerRunning());
}

TEST_F(TimerTest, SendsTheSelectorToItsTargetInsteadOfUpdate) {
  Ref<Target> target = create<Target>();
  Ref<CountingTimer> timer = create<CountingTimer>();
  timer->setTimerQueue(&queue);
  timer->setTarget(target);
  timer->setSelector(Selector::of(&Target::tick));
  timer->startTimer();
  run(2, 0);
  EXPECT_EQ(target->ticks, 2);
  EXPECT_EQ(timer->updates, 0);
}

TEST_F(TimerTest, ChangingTheIntervalOfARunningTimerRestartsIt) {
  Ref<CountingTimer> timer = create<CountingTimer>();
  timer->setTimerQueue(&queue);
  timer->setTimerInterval(1);
  timer->startTimer();
  run(1, 0.5);
  // The restart puts the next tick 0.25 s from here, at 0.75 s; under the old interval it would
  // not be due before 1 s.
  timer->setTimerInterval(0.25f);
  run(1, 0.25);
  EXPECT_EQ(timer->updates, 1);
  EXPECT_EQ(queue.pendingCount(), 1);
}

TEST_F(TimerTest, GoingAwayCancelsItsPendingTick) {
  {
    Ref<CountingTimer> timer = create<CountingTimer>();
    timer->setTimerQueue(&queue);
    timer->startTimer();
  }
  EXPECT_EQ(queue.pendingCount(), 0);
}

TEST(Timer, UpdateWithoutARunningTimerIsReported) {
  AssertionCapture reports;
  Ref<Timer> timer = create<Timer>();
  timer->update();
  EXPECT_EQ(reports.count(), 1);
}

}  // namespace
