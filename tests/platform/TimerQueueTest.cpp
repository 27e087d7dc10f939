/*
 * Checks when queued calls run and in which order. The timer tests advance a ManualClock by hand
 * and then call runDue(), which returns how many calls ran; drain() does the same for work posted
 * to a MainThreadQueue. In both queues, work added from inside a running call waits for the next
 * run.
 */
#include "platform/TimerQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/Clock.h"
#include "platform/MainThreadQueue.h"

namespace {

TEST(TimerQueue, CallsFireWhenDueEarliestFirst) {
  ManualClock clock;
  TimerQueue q(&clock);
  std::string log;
  int owner = 0;
  q.schedule(&owner, "b", 0.5, [&] { log += "b"; });
  q.schedule(&owner, "a", 0.2, [&] { log += "a"; });
  q.schedule(&owner, "a2", 0.2, [&] { log += "A"; });
  EXPECT_EQ(q.runDue(), 0);
  // At 0.3 both calls due at 0.2 run, while the one due at 0.5 waits.
  clock.advance(0.3);
  EXPECT_EQ(q.runDue(), 2);
  EXPECT_EQ(log, "aA") << "ties fire in queuing order";
  clock.advance(1.0);
  q.runDue();
  EXPECT_EQ(log, "aAb");
  EXPECT_EQ(q.pendingCount(), 0);
}

TEST(TimerQueue, OwnersCancelTheirCallsEvenFromInsideACall) {
  ManualClock clock;
  TimerQueue q(&clock);
  int a = 0, b = 0;
  std::string log;
  q.schedule(&a, "first", 0, [&] {
    log += "1";
    q.cancelAll(&b);                                  // a due call of another owner
    q.schedule(&a, "later", 0, [&] { log += "L"; });  // queued now: waits a run
  });
  q.schedule(&b, "x", 0, [&] { log += "x"; });
  q.schedule(&a, "gone", 0, [&] { log += "g"; });
  q.cancel(&a, "gone");
  EXPECT_EQ(q.runDue(), 1);
  EXPECT_EQ(log, "1");
  q.runDue();
  EXPECT_EQ(log, "1L");
}

TEST(MainThreadQueue, WorkPostedFromAnotherThreadRunsAtTheNextDrain) {
  MainThreadQueue q;
  std::string log;
  std::thread worker([&] {
    q.post([&] {
      log += "w";
      q.post([&] { log += "n"; });
    });
  });
  // Joining first guarantees that the work is posted before the drain.
  worker.join();
  EXPECT_EQ(q.drain(), 1);
  EXPECT_EQ(log, "w");
  EXPECT_FALSE(q.empty());
  q.drain();
  EXPECT_EQ(log, "wn");
}

}  // namespace
