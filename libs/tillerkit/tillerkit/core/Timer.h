#pragma once

#include <cstdint>

#include "tillerkit/base/Object.h"
#include "tillerkit/base/Selector.h"

class TimerQueue;

// A repeating timer on the main thread's timer queue. Every `updateInterval`
// seconds it sends its target the selector, or, without a target, calls its
// own update() (which subclasses override). An interval of 0 ticks once per
// run of the queue, that is once per frame.
class Timer : public Object {
public:
  Timer() = default;
  ~Timer() override;

  void startTimer();
  void stopTimer();
  // Stores the interval; a running timer restarts with it.
  void setTimerInterval(float seconds);
  double timerInterval() const { return updateInterval_; }
  bool isTimerRunning() const { return updateTimer_ != 0; }

  // One tick: the target's selector, else update().
  void internalUpdate();
  virtual void update();

  Object* target() const { return target_; }
  void setTarget(Object* target) { target_ = target; }
  const Selector& selector() const { return selector_; }
  void setSelector(const Selector& selector) { selector_ = selector; }

  // The queue the timer runs on: TimerQueue::shared() unless set (tests give
  // one with a manual clock). Set it while the timer is stopped.
  void setTimerQueue(TimerQueue* queue) { queue_ = queue; }

private:
  TimerQueue& queue() const;
  void schedule();
  void tick();

  Object* target_ = nullptr;  // not retained
  Selector selector_;
  uint64_t updateTimer_ = 0;  // the pending call on the queue; 0 while stopped
  double updateInterval_ = 0;
  TimerQueue* queue_ = nullptr;
};
