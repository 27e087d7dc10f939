// The game as a player starts it, a whole process each run (from exec on:
// loading the libraries, static set-up, window, context, resources), against
// the least SDL + OpenGL ES 1.1 program that shows a picture on a screen of
// the same size (bench/processes/MinimalGLESProgram.cpp).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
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

// The time each frame took after the first: from one presentation to the
// next, by the wall clock (`presented` the run's presentedSeconds) or by the
// main thread's CPU (its presentedCpuSeconds).
std::vector<double> frameTimes(const std::vector<double>& presented) {
  std::vector<double> times;
  for (size_t i = 1; i < presented.size(); ++i) times.push_back(presented[i] - presented[i - 1]);
  return times;
}

// The frames a steady frame is measured over (counted from 1, the last one
// included), as a player sees them from a later start: on the menu, from two
// seconds after it has faded in, through the logo candy's first hint (from
// about frame 211 to 427: its glow pulsing and the candy bouncing, drawn
// again into the screen's picture each frame); in a level, after its opening.
constexpr std::size_t STEADY_FIRST_FRAME = 121;
constexpr int STEADY_LAST_FRAME = 400;

// The median wall-clock time of the frames STEADY_FIRST_FRAME to the end.
double steadyFrameSeconds(const std::vector<double>& presented) {
  const std::vector<double> times = frameTimes(presented);
  if (times.size() <= STEADY_FIRST_FRAME - 2) return -1;
  // times[i] is frame i + 2's.
  return median(std::vector<double>(times.begin() + STEADY_FIRST_FRAME - 2, times.end()));
}

struct SteadyScene {
  const char* label;
  std::vector<std::string> options;
};
const SteadyScene STEADY_SCENES[] = {
    {"main menu", {}},
    {"level 1_1", {"--level", "1", "1"}},
    {"night level 14_19", {"--level", "14", "19"}},
    {"night level 14_3", {"--level", "14", "3"}},
    {"level 17_24", {"--level", "17", "24"}},
};

// A steady frame of the game as a player's process runs it (a later start,
// each a whole process run by itself at the fixed step, as run.sh starts it)
// against the anchor's, both processes run in turns: "ratio" is the median
// over the runs of the game's median frame over the anchor's (screens
// filled), with "ratio_low" and "ratio_high" its least and greatest;
// "game_ms" and "anchor_ms" are the median frames, "cpu_ms" the game's
// median main-thread CPU a frame (the rest of a frame is the renderer's
// threads, or the machine's load).
void BM_SteadyFrame(benchmark::State& state) {
  const Device& device = DEVICES[state.range(0)];
  const SteadyScene& scene = STEADY_SCENES[state.range(1)];
  state.SetLabel(std::string(device.name) + ", " + scene.label);
  std::vector<std::string> game{gameProgram(),  "--device", device.name,
                                "--fixed-step", "--frames", std::to_string(STEADY_LAST_FRAME)};
  game.insert(game.end(), scene.options.begin(), scene.options.end());
  const std::vector<std::string> minimal = minimalProgram(device, STEADY_LAST_FRAME);
  const ChildProbe everyFrame{1, false, true};
  const PlayerHome home;
  if (!runChild(game, everyFrame, home).ok) {
    state.SkipWithError("the first start failed");
    return;
  }
  std::vector<double> ratios, games, anchors, cpus;
  bool gameFirst = true;
  for (auto _ : state) {
    ChildRun played;
    ChildRun least;
    if (gameFirst) {
      played = runChild(game, everyFrame, home);
      least = runChild(minimal, everyFrame, home);
    } else {
      least = runChild(minimal, everyFrame, home);
      played = runChild(game, everyFrame, home);
    }
    gameFirst = !gameFirst;
    const double gameFrame = played.ok ? steadyFrameSeconds(played.presentedSeconds) : -1;
    const double anchorFrame = least.ok ? steadyFrameSeconds(least.presentedSeconds) : -1;
    if (gameFrame <= 0 || anchorFrame <= 0) {
      state.SkipWithError(played.ok && least.ok ? "too few frames"
                                                : (played.ok ? least : played).error.c_str());
      return;
    }
    ratios.push_back(gameFrame / anchorFrame);
    games.push_back(gameFrame * 1000);
    anchors.push_back(anchorFrame * 1000);
    cpus.push_back(steadyFrameSeconds(played.presentedCpuSeconds) * 1000);
  }
  state.counters["ratio"] = median(ratios);
  state.counters["ratio_low"] = *std::min_element(ratios.begin(), ratios.end());
  state.counters["ratio_high"] = *std::max_element(ratios.begin(), ratios.end());
  state.counters["game_ms"] = median(games);
  state.counters["anchor_ms"] = median(anchors);
  state.counters["cpu_ms"] = median(cpus);
}
BENCHMARK(BM_SteadyFrame)
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4}})
    ->Iterations(5)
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
BENCHMARK(BM_PeakMemoryToTheMenu)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

// The busiest level the game ships (17_24: four ropes, a candy in two
// halves, a gravity switch, two socks), opened at the start and played for
// the rest of the 300 frames.
void BM_PeakMemoryInTheBusiestLevel(benchmark::State& state) {
  const Device& device = DEVICES[state.range(0)];
  state.SetLabel(std::string(device.name) + ", level 17_24");
  comparePeaks(state, device, {"--level", "17", "24"});
}
BENCHMARK(BM_PeakMemoryInTheBusiestLevel)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// A player's session on the retina tablet, a whole process from a later
// start (bench/processes/GameSessionProgram.cpp): five levels of each of
// boxes 1, 6, 11 and 16 in turn, each box entered from the box list and each
// level left through the pause menu for the box's level select. After each
// box the session marks its peak resident memory so far and its resident
// memory then: "box<N>_peak_MiB" and "box<N>_resident_MiB" for each box,
// "creep_MiB" the last box's peak less the first's, against the minimal
// program's peak ("minimal_MiB") on the same screen. Long (minutes a run):
// one run.
void BM_PeakMemoryOverASession(benchmark::State& state) {
  const Device& device = DEVICES[1];
  state.SetLabel(std::string(device.name) + ", boxes 1, 6, 11 and 16, 20 levels");
  const std::vector<std::string> session{GULPO_SESSION, device.name};
  const PlayerHome home;
  // A player's later start: the first (the age question, the intro movie)
  // is run once before, unmeasured.
  const std::vector<std::string> firstStart{gameProgram(),  "--device", device.name,
                                            "--fixed-step", "--frames", SETTLED_FRAMES};
  if (!runChild(firstStart, ChildProbe{}, home).ok) {
    state.SkipWithError("the first start failed");
    return;
  }
  ChildRun played;
  ChildRun least;
  for (auto _ : state) {
    played = runChild(session, ChildProbe{}, home);
    least = runChild(minimalProgram(device), ChildProbe{}, home);
  }
  if (!played.ok || !least.ok || played.markedPeakMiB.empty()) {
    state.SkipWithError(played.ok ? (least.ok ? "the session marked nothing" : least.error.c_str())
                                  : played.error.c_str());
    return;
  }
  for (std::size_t box = 0; box < played.markedPeakMiB.size(); ++box) {
    const std::string name = "box" + std::to_string(box + 1);
    state.counters[name + "_peak_MiB"] = played.markedPeakMiB[box];
    state.counters[name + "_resident_MiB"] = played.markedResidentMiB[box];
  }
  state.counters["creep_MiB"] = played.markedPeakMiB.back() - played.markedPeakMiB.front();
  state.counters["minimal_MiB"] = least.peakMiB;
}
BENCHMARK(BM_PeakMemoryOverASession)->Iterations(1)->Unit(benchmark::kMillisecond);

// The frame from which a level opened at once (--level) is opening: the
// start-up screen's own frames, before it, are BM_LongestFrameStartingUp's.
constexpr std::size_t LEVEL_OPENING_FIRST_FRAME = 12;

// The longest frames of a run, by the wall clock and by the main thread's
// CPU, each with the frame it was (counted from 1), and the anchor's median
// frame in the same turn; and the main thread's busiest frame from
// LEVEL_OPENING_FIRST_FRAME on.
struct LongestFrames {
  std::vector<double> wall, wallAt, cpu, cpuAt, anchors, opening, openingAt;

  // Adds one run's; false when it has no frames.
  bool add(const ChildRun& played, const ChildRun& least) {
    const std::vector<double> times = frameTimes(played.presentedSeconds);
    const std::vector<double> cpuTimes = frameTimes(played.presentedCpuSeconds);
    if (times.empty() || cpuTimes.empty()) return false;
    const auto worst = std::max_element(times.begin(), times.end());
    const auto busiest = std::max_element(cpuTimes.begin(), cpuTimes.end());
    wall.push_back(*worst * 1000);
    wallAt.push_back(static_cast<double>(worst - times.begin() + 2));
    cpu.push_back(*busiest * 1000);
    cpuAt.push_back(static_cast<double>(busiest - cpuTimes.begin() + 2));
    anchors.push_back(median(frameTimes(least.presentedSeconds)) * 1000);
    // cpuTimes[i] is frame i + 2's.
    if (cpuTimes.size() > LEVEL_OPENING_FIRST_FRAME - 2) {
      const auto from = cpuTimes.begin() + LEVEL_OPENING_FIRST_FRAME - 2;
      const auto busiestOpening = std::max_element(from, cpuTimes.end());
      opening.push_back(*busiestOpening * 1000);
      openingAt.push_back(static_cast<double>(busiestOpening - cpuTimes.begin() + 2));
    }
    return true;
  }

  // "longest_ms" the median over the runs of the longest frame by the wall
  // clock, "at_frame" the frame it was, "longest_cpu_ms" and "cpu_at_frame"
  // the same by the main thread's CPU, "anchor_ms" the anchor's median
  // frame, "ratio" longest_ms over anchor_ms; with `opening`,
  // "opening_cpu_ms" and "opening_at_frame" the busiest frame of a level's
  // opening.
  void report(benchmark::State& state, bool withOpening = false) const {
    state.counters["longest_ms"] = median(wall);
    state.counters["at_frame"] = median(wallAt);
    state.counters["longest_cpu_ms"] = median(cpu);
    state.counters["cpu_at_frame"] = median(cpuAt);
    state.counters["anchor_ms"] = median(anchors);
    state.counters["ratio"] = median(wall) / median(anchors);
    if (withOpening && !opening.empty()) {
      state.counters["opening_cpu_ms"] = median(opening);
      state.counters["opening_at_frame"] = median(openingAt);
    }
  }
};

// Runs `game` and the anchor (20 frames) in turns, every frame timed: each
// run of the game a first start (a new player's home), or a later start of
// one player after an unmeasured first one; `opensALevel` reports the busiest
// frame of the level's opening too.
void measureLongestFrames(benchmark::State& state, const Device& device,
                          const std::vector<std::string>& game, bool firstStart,
                          bool opensALevel = false) {
  const std::vector<std::string> minimal = minimalProgram(device, 20);
  const ChildProbe everyFrame{1, false, true};
  LongestFrames longest;
  const PlayerHome laterHome;
  if (!firstStart && !runChild(game, everyFrame, laterHome).ok) {
    state.SkipWithError("the first start failed");
    return;
  }
  for (auto _ : state) {
    const PlayerHome newHome;
    const PlayerHome& home = firstStart ? newHome : laterHome;
    const ChildRun played = runChild(game, everyFrame, home);
    const ChildRun least = runChild(minimal, everyFrame, home);
    if (!played.ok || !least.ok || !longest.add(played, least)) {
      state.SkipWithError(played.ok && least.ok ? "no frames"
                                                : (played.ok ? least : played).error.c_str());
      return;
    }
  }
  longest.report(state, opensALevel);
}

struct Level {
  const char* box;
  const char* number;
  const char* label;
};
// The busiest level the game ships, the first one, and its busiest night level.
constexpr Level OPENED_LEVELS[] = {
    {"17", "24", "level 17_24"},
    {"1", "1", "level 1_1"},
    {"14", "19", "night level 14_19"},
};

// The longest frame after the first while the game opens a level at once
// (--level) at the fixed step: loading the level's pictures must not stop
// the frames.
void measureLevelOpening(benchmark::State& state, bool firstStart) {
  const Device& device = DEVICES[state.range(0)];
  const Level& level = OPENED_LEVELS[state.range(1)];
  state.SetLabel(std::string(device.name) + ", " + level.label);
  const std::vector<std::string> game{gameProgram(),  "--device", device.name,
                                      "--fixed-step", "--frames", "120",
                                      "--level",      level.box,  level.number};
  measureLongestFrames(state, device, game, firstStart, true);
}

// Each run a first start: the level's pictures that are combined at their
// first loading (and cached for later ones) are part of its opening.
void BM_LongestFrameOpeningALevel(benchmark::State& state) { measureLevelOpening(state, true); }
BENCHMARK(BM_LongestFrameOpeningALevel)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1, 2}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Each run a later start of one player, as a player opens a level on most
// days: the level's combined pictures come from the cache, read from their
// files at their upload.
void BM_LongestFrameOpeningALevelLaterStart(benchmark::State& state) {
  measureLevelOpening(state, false);
}
BENCHMARK(BM_LongestFrameOpeningALevelLaterStart)
    ->ArgsProduct({{1, 0}, {0, 1, 2}})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// The longest frame of a later start from the start-up picture to the menu
// settled (60 frames at the fixed step), the switch from the one to the
// other among them.
void BM_LongestFrameStartingUp(benchmark::State& state) {
  const Device& device = DEVICES[state.range(0)];
  state.SetLabel(device.name);
  measureLongestFrames(state, device,
                       {gameProgram(), "--device", device.name, "--fixed-step", "--frames", "60"},
                       false);
}
BENCHMARK(BM_LongestFrameStartingUp)
    ->DenseRange(0, 4)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The frame before a first start's intro ends at the fixed step: the movie
// starts 3 s after the menu appears (about frame 181) and lasts 6 s (to
// about frame 546), when level 1_1 starts loading.
constexpr std::size_t INTRO_LAST_FRAME = 540;

// The largest resident memory of a run's frames up to INTRO_LAST_FRAME.
double peakThroughTheIntro(const ChildRun& run) {
  const std::size_t frames = std::min(run.residentMiB.size(), INTRO_LAST_FRAME);
  return frames == 0 ? 0
                     : *std::max_element(run.residentMiB.begin(), run.residentMiB.begin() + frames);
}

// Stretches of a first start where a frame is likely to be long: the switch
// from the start-up picture to the menu, the intro's start (the age
// question answered, the movie opened) and its end (level 1_1 loading and
// opening). Frames counted from 1, the last one included.
struct IntroStretch {
  const char* name;
  std::size_t first, last;
};
constexpr IntroStretch INTRO_STRETCHES[] = {
    {"startup", 2, 60}, {"intro_start", 170, 200}, {"intro_end", 530, 590}};

// The main thread's busiest frame of each stretch of each run: the medians
// over the runs of its CPU time ("<stretch>_cpu_ms") and of which frame it
// was ("<stretch>_at_frame").
class StretchFrames {
public:
  void add(const ChildRun& run) {
    const std::vector<double> cpuTimes = frameTimes(run.presentedCpuSeconds);
    for (std::size_t s = 0; s < std::size(INTRO_STRETCHES); ++s) {
      // cpuTimes[i] is frame i + 2's.
      const std::size_t first = INTRO_STRETCHES[s].first - 2;
      const std::size_t end = std::min(INTRO_STRETCHES[s].last - 1, cpuTimes.size());
      if (first >= end) continue;
      const auto busiest = std::max_element(cpuTimes.begin() + first, cpuTimes.begin() + end);
      cpu_[s].push_back(*busiest * 1000);
      at_[s].push_back(static_cast<double>(busiest - cpuTimes.begin() + 2));
    }
  }

  void report(benchmark::State& state) const {
    for (std::size_t s = 0; s < std::size(INTRO_STRETCHES); ++s) {
      if (cpu_[s].empty()) continue;
      const std::string name = INTRO_STRETCHES[s].name;
      state.counters[name + "_cpu_ms"] = median(cpu_[s]);
      state.counters[name + "_at_frame"] = median(at_[s]);
    }
  }

private:
  std::vector<double> cpu_[std::size(INTRO_STRETCHES)];
  std::vector<double> at_[std::size(INTRO_STRETCHES)];
};

// A new player's first start through the intro movie to the first frames of
// level 1_1, which the intro leads into (590 frames): its longest frame, the
// busiest frame of each of its stretches (StretchFrames), and
// its largest resident memory up to the intro's end against a later start's
// over the same frames, which stays in the menu ("first_peak_MiB",
// "later_peak_MiB", "movie_MiB" the difference: what the movie costs).
void BM_FirstStartThroughTheIntro(benchmark::State& state) {
  const Device& device = DEVICES[state.range(0)];
  state.SetLabel(device.name);
  const std::vector<std::string> game{gameProgram(),  "--device", device.name,
                                      "--fixed-step", "--frames", "590"};
  const std::vector<std::string> minimal = minimalProgram(device, 20);
  ChildProbe probe{1, false, true};
  probe.memoryParts = true;
  LongestFrames longest;
  StretchFrames stretches;
  std::vector<double> firstPeaks;
  std::vector<double> laterPeaks;
  for (auto _ : state) {
    const PlayerHome home;
    const ChildRun first = runChild(game, probe, home);
    const ChildRun later = runChild(game, probe, home);
    const ChildRun least = runChild(minimal, probe, home);
    if (!first.ok || !later.ok || !least.ok || !longest.add(first, least)) {
      state.SkipWithError("a run failed");
      return;
    }
    stretches.add(first);
    firstPeaks.push_back(peakThroughTheIntro(first));
    laterPeaks.push_back(peakThroughTheIntro(later));
  }
  longest.report(state);
  stretches.report(state);
  state.counters["first_peak_MiB"] = median(firstPeaks);
  state.counters["later_peak_MiB"] = median(laterPeaks);
  state.counters["movie_MiB"] = median(firstPeaks) - median(laterPeaks);
}
BENCHMARK(BM_FirstStartThroughTheIntro)
    ->DenseRange(0, 4)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
