// The game as a player starts it, a whole process each run (from exec on:
// loading the libraries, static set-up, window, context, resources), against
// the least SDL + OpenGL ES 1.1 program that shows a picture on a screen of
// the same size (bench/processes/MinimalGLESProgram.cpp).
#include <benchmark/benchmark.h>

#include <algorithm>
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
constexpr Device DEVICES[] = {{"retina", "640", "960"},
                              {"retina-tablet", "1536", "2048"},
                              {"phone", "320", "480"},
                              {"tall", "640", "1136"},
                              {"tablet", "768", "1024"}};

// The frame at which the start-up screen has loaded and faded out and the
// main menu has faded in (every frame a fixed step, each loading batch
// publishing and uploading about 2 MiB a frame).
constexpr int MENU_FRAME = 30;
// Frames after which the menu has settled: its memory no longer grows.
constexpr const char* SETTLED_FRAMES = "300";

// The game to measure: this build's, or the program GULPO_BENCH_GAME names
// (another build of the game, measured the same way in the same run).
std::string gameProgram() {
  const char* other = std::getenv("GULPO_BENCH_GAME");
  return other != nullptr && *other != '\0' ? other : GULPO_BINARY;
}

std::vector<std::string> minimalProgram(const Device& device, int frames = 1) {
  return {GULPO_MINIMAL_GLES, device.width, device.height, std::to_string(frames)};
}

// The run's seconds to the presentation of `frame`, -1 (with the reason on
// stderr) when it failed.
double secondsToFrame(const std::vector<std::string>& argv, int frame, const PlayerHome& home) {
  const ChildRun run = runChild(argv, ChildProbe{frame, true}, home);
  if (!run.ok) std::fprintf(stderr, "%s\n", run.error.c_str());
  return run.ok ? run.frameSeconds : -1;
}

// From exec to frame `frame` of the game and of the minimal program, which
// has shown its picture `frame` times by then. One untimed run of each
// first, so that both find their files in the page cache and the game its
// data folder made: the runs timed are a player's later starts.
void compareStartUps(benchmark::State& state, const std::vector<std::string>& game,
                     const std::vector<std::string>& minimal, int frame) {
  const PlayerHome home;
  if (secondsToFrame(game, frame, home) < 0 || secondsToFrame(minimal, frame, home) < 0) {
    state.SkipWithError("a warm-up run failed");
    return;
  }
  compareWithReference(
      state, [&] { return secondsToFrame(game, frame, home); },
      [&] { return secondsToFrame(minimal, frame, home); });
}

// From exec to the first presented frame: the game's start-up picture, the
// minimal program's picture uploaded and drawn once.
void BM_StartUpToTheFirstPresentedFrame(benchmark::State& state) {
  const Device& device = DEVICES[state.range(0)];
  state.SetLabel(device.name);
  compareStartUps(state, {gameProgram(), "--device", device.name}, minimalProgram(device), 1);
}
BENCHMARK(BM_StartUpToTheFirstPresentedFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// From exec to the main menu faded in (frame 30 at the fixed step), against
// the minimal program's 30th frame.
void BM_StartUpToTheMainMenu(benchmark::State& state) {
  const Device& device = DEVICES[state.range(0)];
  state.SetLabel(device.name);
  compareStartUps(state, {gameProgram(), "--device", device.name, "--fixed-step"},
                  minimalProgram(device, MENU_FRAME), MENU_FRAME);
}
BENCHMARK(BM_StartUpToTheMainMenu)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The peak resident memory of the game run for 300 frames with `options`
// against the minimal program on the same screen. "peak_MiB" is the median
// peak (VmHWM) of the runs, "minimal_MiB" the minimal program's, "ratio" the
// first over the second; "anon_MiB" and "file_MiB" (and the minimal
// program's "minimal_anon_MiB", "minimal_file_MiB") the medians of the
// largest anonymous and file-backed resident memory seen after any frame:
// what the program and its driver allocate, and the pages of the libraries
// and files it maps.
void comparePeaks(benchmark::State& state, const Device& device,
                  const std::vector<std::string>& options) {
  std::vector<std::string> game{gameProgram(),  "--device", device.name,
                                "--fixed-step", "--frames", SETTLED_FRAMES};
  game.insert(game.end(), options.begin(), options.end());
  const std::vector<std::string> minimal = minimalProgram(device);
  ChildProbe probe;
  probe.memoryParts = true;
  // A player's later start: the first (the age question, the intro movie)
  // is run once before, unmeasured.
  const PlayerHome home;
  if (!runChild(game, probe, home).ok) {
    state.SkipWithError("the first start failed");
    return;
  }
  std::vector<ChildRun> played;
  std::vector<ChildRun> least;
  for (auto _ : state) {
    played.push_back(runChild(game, probe, home));
    least.push_back(runChild(minimal, probe, home));
    if (!played.back().ok || !least.back().ok) {
      state.SkipWithError((played.back().ok ? least.back() : played.back()).error.c_str());
      return;
    }
  }
  const auto medianOf = [](const std::vector<ChildRun>& runs, double ChildRun::*field) {
    std::vector<double> values;
    for (const ChildRun& run : runs) values.push_back(run.*field);
    return median(values);
  };
  state.counters["peak_MiB"] = medianOf(played, &ChildRun::peakMiB);
  state.counters["minimal_MiB"] = medianOf(least, &ChildRun::peakMiB);
  state.counters["ratio"] =
      medianOf(played, &ChildRun::peakMiB) / medianOf(least, &ChildRun::peakMiB);
  state.counters["anon_MiB"] = medianOf(played, &ChildRun::peakAnonymousMiB);
  state.counters["file_MiB"] = medianOf(played, &ChildRun::peakFileBackedMiB);
  state.counters["minimal_anon_MiB"] = medianOf(least, &ChildRun::peakAnonymousMiB);
  state.counters["minimal_file_MiB"] = medianOf(least, &ChildRun::peakFileBackedMiB);
}

// From the start through the start-up screen's loading and fade to the menu
// settled.
void BM_PeakMemoryToTheMenu(benchmark::State& state) {
  const Device& device = DEVICES[state.range(0)];
  state.SetLabel(device.name);
  comparePeaks(state, device, {});
}
BENCHMARK(BM_PeakMemoryToTheMenu)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

// The busiest level the game ships (17_24, a night level), opened at the
// start and played for the rest of the 300 frames.
void BM_PeakMemoryInTheBusiestLevel(benchmark::State& state) {
  const Device& device = DEVICES[state.range(0)];
  state.SetLabel(std::string(device.name) + ", level 17_24");
  comparePeaks(state, device, {"--level", "17", "24"});
}
BENCHMARK(BM_PeakMemoryInTheBusiestLevel)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

// The time each frame took after the first: from one presentation to the next.
std::vector<double> frameTimes(const ChildRun& run) {
  std::vector<double> times;
  for (size_t i = 1; i < run.presentedSeconds.size(); ++i) {
    times.push_back(run.presentedSeconds[i] - run.presentedSeconds[i - 1]);
  }
  return times;
}

struct Level {
  const char* box;
  const char* number;
};
// The busiest level the game ships and the first one.
constexpr Level OPENED_LEVELS[] = {{"17", "24"}, {"1", "1"}};

// The longest frame after the first while the game opens a level at once
// (--level) at the fixed step: loading the level's pictures must not stop
// the frames. "longest_ms" is the median over the runs of the longest
// frame, "at_frame" the frame it was (from 1), "anchor_ms" the minimal
// program's median frame on the same screen in the same runs, "ratio" the
// first over the last.
void BM_LongestFrameOpeningALevel(benchmark::State& state) {
  const Device& device = DEVICES[state.range(0)];
  const Level& level = OPENED_LEVELS[state.range(1)];
  state.SetLabel(std::string(device.name) + ", level " + level.box + "_" + level.number);
  const std::vector<std::string> game{gameProgram(),  "--device", device.name,
                                      "--fixed-step", "--frames", "120",
                                      "--level",      level.box,  level.number};
  const std::vector<std::string> minimal = minimalProgram(device, 20);
  std::vector<double> longest;
  std::vector<double> frames;
  std::vector<double> anchors;
  for (auto _ : state) {
    // A first start: the level's pictures that are combined at their first
    // loading (and cached for later ones) are part of its opening.
    const PlayerHome home;
    const ChildRun played = runChild(game, ChildProbe{1, false, true}, home);
    const ChildRun least = runChild(minimal, ChildProbe{1, false, true}, home);
    const std::vector<double> times = frameTimes(played);
    if (!played.ok || !least.ok || times.empty()) {
      state.SkipWithError(played.ok && least.ok ? "no frames"
                                                : (played.ok ? least : played).error.c_str());
      return;
    }
    const auto worst = std::max_element(times.begin(), times.end());
    longest.push_back(*worst * 1000);
    frames.push_back(static_cast<double>(worst - times.begin() + 2));
    anchors.push_back(median(frameTimes(least)) * 1000);
  }
  state.counters["longest_ms"] = median(longest);
  state.counters["at_frame"] = median(frames);
  state.counters["anchor_ms"] = median(anchors);
  state.counters["ratio"] = median(longest) / median(anchors);
}
BENCHMARK(BM_LongestFrameOpeningALevel)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
