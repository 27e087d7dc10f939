#include "platform/MemoryPolicy.h"

#include <gtest/gtest.h>

#include "platform/ResidentMemory.h"

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

// Allocates a large block, writes every page of it and frees it.
void useAndFree(std::size_t bytes) {
  // Written through a volatile pointer: the compiler may not drop the block.
  auto* volatile block = static_cast<char*>(std::malloc(bytes));
  ASSERT_NE(block, nullptr);
  for (std::size_t i = 0; i < bytes; i += 4096) block[i] = 1;
  std::free(block);
}

TEST(MemoryPolicy, LargeBlocksFreedOneAfterAnotherLeaveNothingResident) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator keeps freed blocks on purpose";
#endif
  giveLargeBlocksBackWhenFreed();
  constexpr std::size_t kBlock = 16 << 20;
  // The first block may fill a hole that earlier frees left in the heap, and
  // stay there: what counts is that the blocks after it add nothing.
  useAndFree(kBlock);
  const long before = residentKiB();
  // Without the policy the first free raises the threshold, and the next
  // block, taken from the heap, stays resident after its free.
  for (int i = 0; i < 2; ++i) {
    useAndFree(kBlock);
  }
  EXPECT_LT(residentKiB() - before, 4 * 1024);
}

TEST(MemoryPolicy, FreedHeapKeptBelowALiveBlockGoesBackOnRequest) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator keeps freed blocks on purpose";
#endif
  // Blocks below any mapping threshold, freed under one that lives above
  // them: the heap cannot shrink past it, so they stay resident until asked.
  constexpr std::size_t kBlock = 64 << 10;
  std::vector<char*> blocks;
  for (int i = 0; i < 256; ++i) {
    blocks.push_back(static_cast<char*>(std::malloc(kBlock)));
    for (std::size_t at = 0; at < kBlock; at += 4096) blocks.back()[at] = 1;
  }
  auto* volatile above = static_cast<char*>(std::malloc(kBlock));
  above[0] = 1;
  for (char* block : blocks) std::free(block);
  const long kept = residentKiB();
  giveFreeHeapBack();
  EXPECT_LT(residentKiB(), kept - 8 * 1024);
  std::free(above);
}

// Run in a process of its own, before it has any other thread: the main
// thread's next block takes the memory of the one the loader thread freed.
[[noreturn]] void allocateAfterAnotherThreadFreed() {
  keepOneHeapForAllThreads();
  constexpr std::size_t kBlock = 64 << 10;
  char* freedThere = nullptr;
  std::thread loader([&] {
    auto* volatile block = static_cast<char*>(std::malloc(kBlock));
    block[0] = 1;
    freedThere = block;
    std::free(block);
  });
  loader.join();
  char* here = static_cast<char*>(std::malloc(kBlock));
  const bool overlaps = here < freedThere + kBlock && freedThere < here + kBlock;
  std::_Exit(overlaps ? 0 : 1);
}

TEST(MemoryPolicy, WhatAnotherThreadFreedIsUsedAgainByTheMainThread) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator keeps freed blocks on purpose";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(allocateAfterAnotherThreadFreed(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
