// The benchmarks' entry point. Every benchmark, and every game process a
// benchmark starts, runs headless, with silent sound (no sound card is
// opened) and with a data folder of its own that is removed at the end.
// Frames are drawn by Mesa's software renderer on two threads, as on the
// two-core machines the game must hold 60 frames a second on. Like the game,
// the program refuses to run without the generated resources.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/support/BenchArguments.h"
#include "bench/support/BenchFolders.h"
#include "classes/resources/KVBResourceMgr.h"
#include "tests/support/TempDir.h"

namespace {

int stop(const std::string& problem) {
  std::fprintf(stderr, "gulpo_bench: %s\n", problem.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("ALSOFT_DRIVERS", "null", 1);
  setenv("LP_NUM_THREADS", "2", 0);
  const std::string arguments = BenchArguments::take(argc, argv);
  if (!arguments.empty()) return stop(arguments);
  const std::string resources = KVBResourceMgr::checkResourceFolder(BenchFolders::resources());
  if (!resources.empty()) return stop(resources + " (see --resources)");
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
