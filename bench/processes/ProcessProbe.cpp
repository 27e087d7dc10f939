// Preloaded (LD_PRELOAD) into a program that the benchmarks measure as a
// whole process. It reports on the file descriptor named by GULPO_PROBE_FD,
// as pairs of 64-bit numbers (what, value):
//   1, the monotonic clock in nanoseconds when the frame GULPO_PROBE_FRAME
//      (counted from 1; the first when not set) was presented;
//   2, the process's peak resident memory in KiB (VmHWM, which belongs to
//      this program alone, unlike the rusage of a spawned child, which also
//      holds the spawning process's peak), when the process ends;
//   3, the monotonic clock in nanoseconds when each frame was presented,
//      with GULPO_PROBE_EVERY_FRAME set;
//   6, with GULPO_PROBE_EVERY_FRAME set, the CPU time in nanoseconds the
//      thread that presents (the main thread) has used when each frame was
//      presented, so that a frame's own work can be told from the time the
//      machine's load took from it;
//   4 and 5, with GULPO_PROBE_MEMORY_PARTS set, the largest anonymous
//      (RssAnon: heap, driver storage) and file-backed (RssFile: libraries'
//      pages) resident memory in KiB seen after any frame or at the end, so
//      that the peak can be told apart into what the program allocates and
//      what it maps;
//   7, with GULPO_PROBE_EVERY_FRAME and GULPO_PROBE_MEMORY_PARTS set, the
//      resident memory in KiB (VmRSS) when each frame was presented, so that
//      the memory of a stretch of frames can be told from the whole run's.
// (8 and 9 are left to a program that marks moments of its own on the same
// descriptor: bench/processes/GameSessionProgram.cpp.)
// Every frame is finished before it is presented (under the offscreen driver
// a swap alone renders nothing), so that each frame's drawing is done and
// counted where it is asked for. With GULPO_PROBE_STOP_AT_FRAME set the
// process ends right after that frame, so that nothing after it is counted.
// Without GULPO_PROBE_FD it only passes the calls on.
#include <GLES/gl.h>
#include <SDL.h>
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "bench/support/ProbeReports.h"

namespace {

constexpr std::int64_t kFrameReached = 1;
constexpr std::int64_t kPeakMemory = 2;
constexpr std::int64_t kFramePresented = 3;
constexpr std::int64_t kPeakAnonymous = 4;
constexpr std::int64_t kPeakFileBacked = 5;
constexpr std::int64_t kFrameCpu = 6;
constexpr std::int64_t kFrameResident = 7;

// The largest RssAnon and RssFile seen so far, in KiB.
long long largestAnonymous = 0;
long long largestFileBacked = 0;

int reportedFrame() {
  const char* frame = std::getenv("GULPO_PROBE_FRAME");
  return frame != nullptr ? std::atoi(frame) : 1;
}

std::int64_t peakKiB() { return processStatusKiB("VmHWM"); }

bool watchesMemoryParts() {
  static const bool watches = std::getenv("GULPO_PROBE_MEMORY_PARTS") != nullptr;
  return watches;
}

void noteMemoryParts() {
  if (!watchesMemoryParts()) return;
  largestAnonymous = std::max(largestAnonymous, processStatusKiB("RssAnon"));
  largestFileBacked = std::max(largestFileBacked, processStatusKiB("RssFile"));
}

void reportPeaks() {
  noteMemoryParts();
  if (watchesMemoryParts()) {
    reportToProbe(kPeakAnonymous, largestAnonymous);
    reportToProbe(kPeakFileBacked, largestFileBacked);
  }
  reportToProbe(kPeakMemory, peakKiB());
}

__attribute__((destructor)) void reportPeakAtExit() { reportPeaks(); }

}  // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
  using Swap = void (*)(SDL_Window*);
  static const Swap swap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
  static const int reported = reportedFrame();
  static const bool everyFrame = std::getenv("GULPO_PROBE_EVERY_FRAME") != nullptr;
  static int presented = 0;
  const bool probing = probeReportFd() >= 0;
  if (probing) glFinish();
  if (swap != nullptr) swap(window);
  if (!probing) return;
  noteMemoryParts();
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const std::int64_t nanoseconds = std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
  if (everyFrame) {
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    reportToProbe(kFramePresented, nanoseconds);
    reportToProbe(kFrameCpu, std::int64_t{cpu.tv_sec} * 1000000000 + cpu.tv_nsec);
    if (watchesMemoryParts()) reportToProbe(kFrameResident, processStatusKiB("VmRSS"));
  }
  if (++presented != reported) return;
  reportToProbe(kFrameReached, nanoseconds);
  if (std::getenv("GULPO_PROBE_STOP_AT_FRAME") != nullptr) {
    reportPeaks();
    _exit(0);
  }
}
