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
  // From just before the spawn to the presentation of the frame asked for;
  // -1 when the program did not present it.
  double frameSeconds = -1;
  // The program's peak resident memory in MiB.
  double peakMiB = 0;
  // With `memoryParts`: the largest anonymous and file-backed resident
  // memory (RssAnon, RssFile) seen after a frame or at the end, in MiB.
  double peakAnonymousMiB = 0;
  double peakFileBackedMiB = 0;
  // From the spawn to each frame's presentation, with `everyFrame`.
  std::vector<double> presentedSeconds;
  // With `everyFrame`: the main thread's CPU seconds at each presentation.
  std::vector<double> presentedCpuSeconds;
  // With `everyFrame` and `memoryParts`: the resident memory in MiB at each
  // presentation.
  std::vector<double> residentMiB;
  // What a program that marks its own moments reported at each of them
  // (bench/processes/GameSessionProgram.cpp): its peak resident memory so
  // far and its resident memory then, in MiB.
  std::vector<double> markedPeakMiB;
  std::vector<double> markedResidentMiB;
};

// What the probe in the child reports besides its peak memory.
struct ChildProbe {
  int frame = 1;             // the frame whose presentation is timed, from 1
  bool stopAtFrame = false;  // the child ends right after it
  bool everyFrame = false;   // every frame's presentation is timed too
  bool memoryParts = false;  // anonymous and file-backed memory watched apart
};

// Where a run keeps a player's files (the game's data and cloud folders): a
// new, empty folder, removed with this object. Runs given the same home are
// one player's starts, one after another; a new home is a first start on a
// new machine, whatever the machine's own game left.
class PlayerHome {
public:
  PlayerHome();
  ~PlayerHome();
  PlayerHome(const PlayerHome&) = delete;
  PlayerHome& operator=(const PlayerHome&) = delete;
  const std::string& path() const { return path_; }

private:
  std::string path_;
};

// Runs argv[0] with its arguments and this process's environment, the
// allocator set as run.sh sets it and the player's files in `home`, to its
// end (or to the frame the probe stops it at). Its standard output is
// discarded.
ChildRun runChild(const std::vector<std::string>& argv, const ChildProbe& probe,
                  const PlayerHome& home);
