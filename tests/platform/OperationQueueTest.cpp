/*
 * Checks that a queue made with 1 runs its operations in the order they were added, and that
 * waiting covers their release too.
 */
#include "platform/OperationQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(OperationQueue, WaitingForTheQueueSeesEveryOperationRunInOrderAndReleased) {
  OperationQueue queue(1);
  std::vector<int> ran;
  // Every operation captures a copy, so the count returns to 1 only once all of them are
  // destroyed.
  auto kept = std::make_shared<int>(0);
  for (int i = 0; i < 200; ++i) {
    queue.addOperation([&ran, i, kept] { ran.push_back(i); });
  }
  queue.waitUntilAllOperationsAreFinished();
  ASSERT_EQ(ran.size(), 200u);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(ran[i], i);
  EXPECT_EQ(kept.use_count(), 1) << "an operation's captures outlive the wait";
  queue.waitUntilAllOperationsAreFinished();  // an idle queue answers at once
}

}  // namespace
