#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Clock;

// Calls made after a wall-clock delay, on the main thread: the platform's
// "perform after delay". The main loop calls runDue() once per frame. Each
// call has a target (its owner) and a tag (what it does) so that an owner can
// cancel its pending calls, one kind or all, before it goes away.
class TimerQueue {
 public:
  // Uses the system clock unless another is given; the clock is not owned.
  explicit TimerQueue(const Clock* clock = nullptr);

  static TimerQueue& shared();

  void setClock(const Clock* clock);
  double now() const;

  // Queues `work` to run `delay` seconds from now; answers an id.
  uint64_t schedule(const void* target, const std::string& tag, double delay,
                    std::function<void()> work);
  void cancel(uint64_t id);
  // Cancels the pending calls of that target with that tag.
  void cancel(const void* target, const std::string& tag);
  void cancelAll(const void* target);

  // Runs the calls that are due, earliest first (ties in queuing order).
  // Calls queued while running wait for the next run. Answers how many ran.
  int runDue();
  int pendingCount() const { return static_cast<int>(entries_.size()); }

 private:
  struct Entry {
    uint64_t id;
    const void* target;
    std::string tag;
    double fireTime;
    std::function<void()> work;
  };
  const Clock* clock_;
  std::vector<Entry> entries_;
  uint64_t nextId_ = 1;
};
