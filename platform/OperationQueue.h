#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Work run in the order it was added by a fixed number of threads of the
// queue's own (the platform's operation queue with a maximum of concurrent
// operations). Any thread may add and cancel.
class OperationQueue {
public:
  using Operation = std::function<void()>;

  explicit OperationQueue(int maxConcurrentOperations);
  // Drops the waiting operations and waits for the running ones.
  ~OperationQueue();
  OperationQueue(const OperationQueue&) = delete;
  OperationQueue& operator=(const OperationQueue&) = delete;

  // Answers the operation's id (never 0).
  std::uint64_t addOperation(Operation operation);
  // Drops the operation unless it has started; true when it was dropped.
  bool cancel(std::uint64_t id);
  std::size_t waitingCount() const;
  // Returns once no operation waits or runs (on none of the queue's threads).
  void waitUntilAllOperationsAreFinished();

private:
  void run();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  int running_ = 0;
  std::deque<std::pair<std::uint64_t, Operation>> waiting_;
  std::uint64_t nextId_ = 1;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};
