// The benchmarks' entry point. Every benchmark, and every game process a
// benchmark starts, runs headless, with silent sound (no sound card is
// opened) and with a data folder of its own that is removed at the end.
// Frames are drawn by Mesa's software renderer on two threads, as on the
// two-core machines the game must hold 60 frames a second on.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "tests/support/TempDir.h"

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("ALSOFT_DRIVERS", "null", 1);
  setenv("LP_NUM_THREADS", "2", 0);
  TempDir data;
  setenv("GULPO_DATA_DIR", data.path().c_str(), 1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
