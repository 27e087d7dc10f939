/*
 * Lets a measured program send numbers to the benchmark that started it, and read its own memory
 * figures from /proc. The descriptor is looked up in the environment on each report, so no setup
 * call is needed.
 */
#include "bench/support/ProbeReports.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int probeReportFd() {
  const char* fd = std::getenv("GULPO_PROBE_FD");
  return fd != nullptr ? std::atoi(fd) : -1;
}

void reportToProbe(std::int64_t what, std::int64_t value) {
  const int fd = probeReportFd();
  if (fd < 0) return;
  const std::int64_t message[2] = {what, value};
  // So small a write to a pipe is atomic, so reports from several threads do not mix.
  if (write(fd, message, sizeof message) != static_cast<ssize_t>(sizeof message)) _exit(3);
}

long long processStatusKiB(const char* name) {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  long long kib = 0;
  char line[256];
  const std::size_t length = std::strlen(name);
  while (status != nullptr && std::fgets(line, sizeof line, status) != nullptr) {
    // The colon check demands the whole name: "VmH" does not match the line "VmHWM:".
    if (std::strncmp(line, name, length) == 0 && line[length] == ':') {
      std::sscanf(line + length + 1, "%lld", &kib);
      break;
    }
  }
  if (status != nullptr) std::fclose(status);
  return kib;
}
