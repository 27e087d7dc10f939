#pragma once

#include <cstdint>

// What a program measured as a whole process tells the benchmark that runs
// it (bench/support/ChildProcess.h): pairs of 64-bit numbers (what, value)
// written to the file descriptor GULPO_PROBE_FD names. The process probe
// (bench/processes/ProcessProbe.cpp) and a program that marks moments of
// its own (bench/processes/GameSessionProgram.cpp) report so.

// The descriptor, -1 when none is set.
int probeReportFd();
// Writes one report; nothing without a descriptor. A write that fails ends
// the process (status 3): the reader would miss it.
void reportToProbe(std::int64_t what, std::int64_t value);
// The value of one "Name: value kB" line of /proc/self/status (VmHWM,
// VmRSS, RssAnon...), 0 when it is missing.
long long processStatusKiB(const char* name);
