#include "platform/WarmPages.h"

#include <gtest/gtest.h>

#include "platform/ResidentMemory.h"

#include <cstdio>

namespace {

constexpr long kMiB = 1024;

TEST(WarmPages, KeepsWhatItWroteResidentUntilReleased) {
  const long before = residentKiB();
  {
    WarmPages pages;
    pages.add(5 << 20);  // in whole huge pages: 6 MiB
    pages.add(1);
    EXPECT_EQ(pages.size(), std::size_t{8} << 20);
    EXPECT_GE(residentKiB() - before, 8 * kMiB - kMiB / 2);
    pages.release();
    EXPECT_EQ(pages.size(), 0u);
    EXPECT_LT(residentKiB() - before, kMiB);
    pages.add(2 << 20);
  }
  // What it still held goes when it does.
  EXPECT_LT(residentKiB() - before, kMiB);
}

}  // namespace
