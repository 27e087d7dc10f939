// The game as a player starts it, a whole process each run (from exec on:
// loading the libraries, static set-up, window, context, resources), against
// the least SDL + OpenGL ES 1.1 program on a screen of the same size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/ChildProcess.h"
#include "bench/support/PairedTiming.h"

namespace {

struct Device {
  const char* name;
  const char* width;
  const char* height;
};
constexpr Device DEVICES[] = {
    {"retina", "640", "960"}, {"retina-tablet", "1536", "2048"}, {"phone", "320", "480"}};

// Frames after which the start-up screen has loaded, faded out and the menu
// is on screen (every frame a fixed step, each loading batch finished before
// the next frame).
constexpr const char* FRAMES_TO_THE_MENU = "60";

// The game to measure: this build's, or the program GULPO_BENCH_GAME names
// (another build of the game, measured the same way in the same run).
std::string gameProgram() {
  const char* other = std::getenv("GULPO_BENCH_GAME");
  return other != nullptr && *other != '\0' ? other : GULPO_BINARY;
}

std::vector<std::string> minimalProgram(const Device& device) {
  return {GULPO_MINIMAL_GLES, device.width, device.height};
}

// The run's seconds to its first presented frame, -1 (with the reason on
// stderr) when it failed.
double firstFrameSeconds(const std::vector<std::string>& argv) {
  const ChildRun run = runChild(argv, true);
  if (!run.ok) std::fprintf(stderr, "%s\n", run.error.c_str());
  return run.ok ? run.firstFrameSeconds : -1;
}

// From exec to the first presented frame: the game's start-up picture, the
// minimal program's cleared window. One untimed run of each first, so that
// both find their files in the page cache and the game its data folder made.
void BM_StartUpToTheFirstPresentedFrame(benchmark::State& state) {
  const Device& device = DEVICES[state.range(0)];
  state.SetLabel(device.name);
  const std::vector<std::string> game{gameProgram(), "--device", device.name};
  const std::vector<std::string> minimal = minimalProgram(device);
  if (firstFrameSeconds(game) < 0 || firstFrameSeconds(minimal) < 0) {
    state.SkipWithError("a warm-up run failed");
    return;
  }
  compareWithReference(
      state, [&] { return firstFrameSeconds(game); }, [&] { return firstFrameSeconds(minimal); });
}
BENCHMARK(BM_StartUpToTheFirstPresentedFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The peak resident memory of the game from its start to the menu: the
// start-up screen loading everything the menus need, its fade, then the
// menu for a while. "peak_MiB" is the median peak of the runs, "minimal_MiB"
// the minimal program's on the same screen, "ratio" the first over the second.
void BM_PeakMemoryToTheMenu(benchmark::State& state) {
  const Device& device = DEVICES[state.range(0)];
  state.SetLabel(device.name);
  const std::vector<std::string> game{gameProgram(),  "--device", device.name,
                                      "--fixed-step", "--frames", FRAMES_TO_THE_MENU};
  const std::vector<std::string> minimal = minimalProgram(device);
  std::vector<double> gamePeaks;
  std::vector<double> minimalPeaks;
  for (auto _ : state) {
    const ChildRun played = runChild(game, false);
    const ChildRun least = runChild(minimal, false);
    if (!played.ok || !least.ok) {
      state.SkipWithError((played.ok ? least : played).error.c_str());
      return;
    }
    gamePeaks.push_back(played.peakMiB);
    minimalPeaks.push_back(least.peakMiB);
  }
  state.counters["peak_MiB"] = median(gamePeaks);
  state.counters["minimal_MiB"] = median(minimalPeaks);
  state.counters["ratio"] = median(gamePeaks) / median(minimalPeaks);
}
BENCHMARK(BM_PeakMemoryToTheMenu)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
