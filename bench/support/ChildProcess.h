#pragma once

#include <string>
#include <vector>

// A program run as a process of its own, as a player starts it: the
// benchmarks that measure start-up and memory measure whole processes, with
// everything from exec on.
struct ChildRun {
  bool ok = false;
  std::string error;
  // From just before the spawn to the first presented frame (the first-frame
  // probe's report); -1 when the run was not probed.
  double firstFrameSeconds = -1;
  // The process's peak resident memory in MiB.
  double peakMiB = 0;
};

// Runs argv[0] with its arguments and this process's environment to its end,
// or, with `probeFirstFrame`, to its first presented frame (the probe ends it
// there). Its standard output is discarded.
ChildRun runChild(const std::vector<std::string>& argv, bool probeFirstFrame);
