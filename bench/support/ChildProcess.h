#pragma once

#include <string>
#include <vector>

// A program run as a process of its own, as a player starts it, with the
// process probe (bench/processes/ProcessProbe.cpp) preloaded: the benchmarks
// that measure start-up and memory measure whole processes, everything from
// exec on.
struct ChildRun {
  bool ok = false;
  std::string error;
  // From just before the spawn to the first presented frame; -1 when the
  // program presented none.
  double firstFrameSeconds = -1;
  // The program's peak resident memory in MiB.
  double peakMiB = 0;
};

// Runs argv[0] with its arguments and this process's environment to its end,
// or, with `stopAtFirstFrame`, to its first presented frame. Its standard
// output is discarded.
ChildRun runChild(const std::vector<std::string>& argv, bool stopAtFirstFrame);
