/*
 * Checks a queue of calls that fire once their delay has run out. Each record holds an object, a
 * selector, a parameter and the time left, and update subtracts the elapsed time and fires what is
 * due. Recorders write their names to the fixture's log, so the tests can compare the order of
 * firing. Several recorder methods change the queue from inside a fired call, which is where
 * removal by position would go wrong.
 */
#include "tillerkit/core/DelayedDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tillerkit/base/Dispatch.h"

namespace {

// Records its calls by name; some calls act on the dispatcher it is given.
class Recorder : public Object {
public:
  explicit Recorder(std::string name, DelayedDispatcher* dd = nullptr,
                    std::vector<std::string>* log = nullptr)
      : name(std::move(name)), dd(dd), log(log) {}

  // The log pointer defaults to null, so only a recorder that was given a log may be fired.
  void fire() { log->push_back(name); }
  void fireWith(Object* param) {
    // The cast is unchecked: a parameter for this method must be a Recorder and not null.
    log->push_back(name + "(" + static_cast<Recorder*>(param)->name + ")");
  }
  void cancelAll() {
    log->push_back(name);
    dd->cancelAllDispatches();
  }
  void cancelVictim() {
    log->push_back(name);
    // A cancel has to repeat the object, selector and parameter of the queued call. The fixture's
    // queue helper passes a null parameter, so this one does too.
    dd->cancelDispatchWithObjectSelectorParam(victim, Selector::of(&Recorder::fire), nullptr);
  }
  void queueAnother() {
    log->push_back(name);
    dd->callObjectSelectorParamAfterDelay(victim, Selector::of(&Recorder::fire), nullptr, 0);
  }

  std::string name;
  DelayedDispatcher* dd;
  std::vector<std::string>* log;
  // A plain pointer that keeps nothing alive; the test must hold the victim while it is used.
  Recorder* victim = nullptr;
};

class DelayedDispatcherTest : public ::testing::Test {
protected:
  Ref<Recorder> make(const std::string& name) { return create<Recorder>(name, dd.get(), &log); }
  void queue(Recorder* r, void (Recorder::*method)(), float delay) {
    dd->callObjectSelectorParamAfterDelay(r, Selector::of(method), nullptr, delay);
  }

  Ref<DelayedDispatcher> dd = create<DelayedDispatcher>();
  std::vector<std::string> log;
};

TEST_F(DelayedDispatcherTest, DueCallsFireInQueueOrderAndOthersCountDown) {
  auto a = make("a"), b = make("b"), c = make("c");
  queue(a.get(), &Recorder::fire, 0.5f);
  queue(b.get(), &Recorder::fire, 0.2f);
  queue(c.get(), &Recorder::fire, 0.3f);
  // After 0.3 seconds b is overdue and c is exactly due, so both fire. The first record, a, keeps
  // 0.5 - 0.3 = 0.2.
  dd->update(0.3f);
  EXPECT_EQ(log, (std::vector<std::string>{"b", "c"}));
  ASSERT_EQ(dd->dispatchers->count(), 1);
  auto* left = dd->dispatchers->objectAs<Dispatch>(0);
  EXPECT_EQ(left->object, a.get());
  EXPECT_FLOAT_EQ(left->delay, 0.2f);
  dd->update(0.2f);
  EXPECT_EQ(log, (std::vector<std::string>{"b", "c", "a"}));
  EXPECT_EQ(dd->dispatchers->count(), 0);
}

TEST_F(DelayedDispatcherTest, ZeroDelayFiresAtTheNextUpdateWithTheParam) {
  auto a = make("a"), p = make("p");
  dd->callObjectSelectorParamAfterDelay(a.get(), Selector::of(&Recorder::fireWith), p.get(), 0);
  dd->update(0);
  EXPECT_EQ(log, (std::vector<std::string>{"a(p)"}));
}

TEST_F(DelayedDispatcherTest, CallsQueuedDuringAnUpdateWaitForTheNext) {
  auto a = make("a"), b = make("b");
  a->victim = b.get();
  queue(a.get(), &Recorder::queueAnother, 0);
  // The new call has no delay and a whole second has passed, yet it must wait. Otherwise a call
  // that queues itself again with zero delay could keep one update running forever.
  dd->update(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  dd->update(0);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST_F(DelayedDispatcherTest, CancelRemovesTheFirstExactMatchOnly) {
  auto a = make("a"), b = make("b");
  queue(a.get(), &Recorder::fire, 1);
  queue(a.get(), &Recorder::fire, 2);
  queue(b.get(), &Recorder::fire, 1);
  // The first attempt differs from the queued records in its parameter, the second in its
  // selector, so neither removes anything.
  dd->cancelDispatchWithObjectSelectorParam(a.get(), Selector::of(&Recorder::fire), b.get());
  dd->cancelDispatchWithObjectSelectorParam(a.get(), Selector::of(&Recorder::cancelAll), nullptr);
  EXPECT_EQ(dd->dispatchers->count(), 3) << "param and selector must match too";
  dd->cancelDispatchWithObjectSelectorParam(a.get(), Selector::of(&Recorder::fire), nullptr);
  ASSERT_EQ(dd->dispatchers->count(), 2);
  // Of the two equal records for a, the one with delay 1 was queued first and is gone. The one
  // with delay 2 remains.
  EXPECT_FLOAT_EQ(dd->dispatchers->objectAs<Dispatch>(0)->delay, 2);
  dd->cancelAllDispatches();
  dd->update(5);
  EXPECT_TRUE(log.empty());
}

TEST_F(DelayedDispatcherTest, CancellingAllInsideACallStopsTheUpdate) {
  auto a = make("a"), b = make("b"), c = make("c");
  queue(a.get(), &Recorder::fire, 0);
  queue(b.get(), &Recorder::cancelAll, 0);
  queue(c.get(), &Recorder::fire, 0);
  dd->update(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  // The cancelling record itself is gone as well, so update must not try to remove it again after
  // the call returns.
  EXPECT_EQ(dd->dispatchers->count(), 0);
  dd->update(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

// A fired call that cancels a record queued before it shifts the queue; the
// fired record must still be the one removed, and the record behind it must
// still fire.
TEST_F(DelayedDispatcherTest, AFiredCallIsRemovedAsItselfWhenItCancelsAnEarlierRecord) {
  auto waiting = make("waiting"), canceller = make("canceller"), next = make("next");
  canceller->victim = waiting.get();
  queue(waiting.get(), &Recorder::fire, 10);
  queue(canceller.get(), &Recorder::cancelVictim, 0);
  queue(next.get(), &Recorder::fire, 0);
  // The canceller starts at index 1 and moves to 0 when the waiting record goes. Removing index 1
  // afterwards would drop next unfired.
  dd->update(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"canceller", "next"}));
  EXPECT_EQ(dd->dispatchers->count(), 0);
  // Twenty seconds is well past the waiting record's delay of ten, so it would show up now if it
  // were still queued.
  dd->update(20);
  EXPECT_EQ(log, (std::vector<std::string>{"canceller", "next"}));
}

TEST_F(DelayedDispatcherTest, ACallCancellingALaterRecordKeepsItFromFiring) {
  auto canceller = make("canceller"), victim = make("victim");
  canceller->victim = victim.get();
  queue(canceller.get(), &Recorder::cancelVictim, 0);
  queue(victim.get(), &Recorder::fire, 0);
  dd->update(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"canceller"}));
  EXPECT_EQ(dd->dispatchers->count(), 0);
}

TEST_F(DelayedDispatcherTest, ACallWhoseObjectOrParamWasFreedIsDroppedUnfired) {
  auto a = make("a"), b = make("b"), p = make("p");
  queue(b.get(), &Recorder::fire, 0);
  dd->callObjectSelectorParamAfterDelay(a.get(), Selector::of(&Recorder::fireWith), p.get(), 0);
  queue(a.get(), &Recorder::fire, 1);
  // These were the last outside references. One record loses its object and another its parameter,
  // while a itself stays alive.
  b = nullptr;
  p = nullptr;
  dd->update(0.5f);
  EXPECT_TRUE(log.empty());
  // Both dead records left the queue at this update. The survivor has 1 - 0.5 = 0.5 seconds left
  // and fires at the next one.
  ASSERT_EQ(dd->dispatchers->count(), 1);
  dd->update(0.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

}  // namespace
