#include "tillerkit/core/Timer.h"

#include "platform/TimerQueue.h"
#include "tillerkit/base/Diagnostics.h"

Timer::~Timer() { stopTimer(); }

TimerQueue& Timer::queue() const { return queue_ ? *queue_ : TimerQueue::shared(); }

void Timer::startTimer() {
  stopTimer();
  schedule();
}

void Timer::stopTimer() {
  if (updateTimer_ != 0) {
    queue().cancel(updateTimer_);
    updateTimer_ = 0;
  }
}

void Timer::setTimerInterval(float seconds) {
  updateInterval_ = seconds;
  if (isTimerRunning()) {
    startTimer();
  }
}

void Timer::schedule() {
  updateTimer_ = queue().schedule(this, "Timer", updateInterval_, [this] { tick(); });
}

// The next tick is queued before this one runs, so that a tick that stops the
// timer cancels it; the timer is kept alive through a tick that drops its
// last owner.
void Timer::tick() {
  Ref<Object> keepAlive = holdDuringCall(this);
  schedule();
  internalUpdate();
}

void Timer::internalUpdate() {
  if (target_ != nullptr) {
    selector_.perform(target_, nullptr);
  } else {
    update();
  }
}

void Timer::update() {
  if (!isTimerRunning()) {
    reportAssertion();
  }
}
