/*
 * Runs queued callables on a fixed set of threads, oldest first. Adding puts an entry in the deque
 * and wakes a worker, which takes it out under the lock and runs it with the lock released. One
 * mutex guards the deque, the running count and the stop flag.
 */
#include "platform/OperationQueue.h"

#include <algorithm>

OperationQueue::OperationQueue(int maxConcurrentOperations) {
  // A maximum of 0 or -3 still starts one thread; with none, added operations would never run.
  for (int i = 0; i < std::max(maxConcurrentOperations, 1); ++i) {
    threads_.emplace_back([this] { run(); });
  }
}

OperationQueue::~OperationQueue() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    waiting_.clear();
    idle_.notify_all();
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

std::uint64_t OperationQueue::addOperation(Operation operation) {
  std::uint64_t id = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    id = nextId_++;
    waiting_.emplace_back(id, std::move(operation));
  }
  wake_.notify_one();
  return id;
}

bool OperationQueue::cancel(std::uint64_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = std::find_if(waiting_.begin(), waiting_.end(),
                            [id](const auto& entry) { return entry.first == id; });
  if (found == waiting_.end()) return false;
  waiting_.erase(found);
  return true;
}

std::size_t OperationQueue::waitingCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return waiting_.size();
}

void OperationQueue::waitUntilAllOperationsAreFinished() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return waiting_.empty() && running_ == 0; });
}

void OperationQueue::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    if (stopping_) break;
    Operation operation = std::move(waiting_.front().second);
    waiting_.pop_front();
    // Raised under the same lock as the removal, so a waiter cannot see an empty queue and a zero
    // count while this operation is pending.
    ++running_;
    lock.unlock();
    operation();
    // Released before the count drops: what it held is gone when a waiter
    // returns.
    operation = nullptr;
    lock.lock();
    --running_;
    idle_.notify_all();
  }
}
