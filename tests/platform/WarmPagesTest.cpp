#include "platform/WarmPages.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// The process's resident memory in KiB.
long residentKiB() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  long kib = -1;
  char line[256];
  while (status != nullptr && std::fgets(line, sizeof line, status) != nullptr) {
    if (std::sscanf(line, "VmRSS: %ld", &kib) == 1) break;
  }
  if (status != nullptr) std::fclose(status);
  return kib;
}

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
