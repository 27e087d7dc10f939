/*
 * Collects work under a lock and runs it in batches on the thread that calls drain.
 */
#include "platform/MainThreadQueue.h"

MainThreadQueue& MainThreadQueue::shared() {
  static MainThreadQueue queue;
  return queue;
}

void MainThreadQueue::post(std::function<void()> work) {
  std::lock_guard<std::mutex> lock(mutex_);
  pending_.push_back(std::move(work));
}

int MainThreadQueue::drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Swapping under the lock and running after its release lets work call post without deadlock.
    batch.swap(pending_);
  }
  for (auto& work : batch) {
    work();
  }
  return static_cast<int>(batch.size());
}

bool MainThreadQueue::empty() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pending_.empty();
}
