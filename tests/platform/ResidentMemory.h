// The process's resident memory, for the tests of what memory the platform
// layer keeps or gives back.

#pragma once

#include <cstdio>

// The process's resident memory in KiB (-1 where it cannot be read).
inline long residentKiB() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  long kib = -1;
  char line[256];
  while (status != nullptr && std::fgets(line, sizeof line, status) != nullptr) {
    if (std::sscanf(line, "VmRSS: %ld", &kib) == 1) break;
  }
  if (status != nullptr) std::fclose(status);
  return kib;
}
