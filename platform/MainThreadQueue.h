#pragma once

#include <functional>
#include <mutex>
#include <vector>

// Hands work from background threads (resource loading, HTTP, thumbnails) to
// the main thread. Any thread may post; the main thread drains the queue once
// per frame.
class MainThreadQueue {
 public:
  static MainThreadQueue& shared();

  void post(std::function<void()> work);
  // Runs the work posted before this call, in posting order. Work posted while
  // draining waits for the next drain. Answers how many ran.
  int drain();
  bool empty() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};
