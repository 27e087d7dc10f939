/*
 * Keeps delayed calls in an unsorted list, each stamped with the clock time at which it falls due,
 * and runs the due ones when polled. Scheduling and cancelling edit that list directly, also from
 * inside a running call.
 */
#include "platform/TimerQueue.h"

#include <algorithm>

#include "platform/Clock.h"

namespace {

const Clock& systemClock() {
  static SystemClock clock;
  return clock;
}

}  // namespace

TimerQueue::TimerQueue(const Clock* clock) : clock_(clock ? clock : &systemClock()) {}

TimerQueue& TimerQueue::shared() {
  static TimerQueue queue;
  return queue;
}

void TimerQueue::setClock(const Clock* clock) { clock_ = clock ? clock : &systemClock(); }

double TimerQueue::now() const { return clock_->now(); }

uint64_t TimerQueue::schedule(const void* target, const std::string& tag, double delay,
                              std::function<void()> work) {
  uint64_t id = nextId_++;
  // The due time is fixed here, so a later change of clock does not adjust entries already queued.
  entries_.push_back({id, target, tag, now() + delay, std::move(work)});
  return id;
}

void TimerQueue::cancel(uint64_t id) {
  std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

void TimerQueue::cancel(const void* target, const std::string& tag) {
  std::erase_if(entries_, [&](const Entry& e) { return e.target == target && e.tag == tag; });
}

void TimerQueue::cancelAll(const void* target) {
  std::erase_if(entries_, [target](const Entry& e) { return e.target == target; });
}

int TimerQueue::runDue() {
  const double time = now();
  // Ids only grow, so this marks where the run ends: a call that requeues itself with delay 0 gets
  // an id at or above it and waits, which keeps the loop finite.
  const uint64_t firstLater = nextId_;
  int ran = 0;
  for (;;) {
    // Re-scanned after each call: a call may cancel or queue others.
    auto due = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      bool eligible = it->id < firstLater && it->fireTime <= time;
      // The strict comparison leaves ties with the entry found first, which is the one queued
      // first because erasing preserves order.
      if (eligible && (due == entries_.end() || it->fireTime < due->fireTime)) {
        due = it;
      }
    }
    if (due == entries_.end()) {
      return ran;
    }
    // The work is moved out and its entry erased before the call, since the call may change the
    // list and invalidate the iterator.
    std::function<void()> work = std::move(due->work);
    entries_.erase(due);
    work();
    ++ran;
  }
}
