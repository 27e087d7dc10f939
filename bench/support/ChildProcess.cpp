/*
 * Starts a program with the probe preloaded and gathers what it reports into a ChildRun. runChild
 * builds the child's environment, spawns it with the writing end of a pipe, and reads 16-byte
 * reports until that end closes; only then does it collect the exit status and decide whether the
 * run counts. Times are measured from a clock reading taken just before the spawn. The PlayerHome
 * passed in must outlive the run, because its destructor deletes the folder the child writes to.
 */
#include "bench/support/ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace {

// What the probe reports (see ProcessProbe.cpp).
constexpr std::int64_t kFrameReached = 1;
constexpr std::int64_t kPeakMemory = 2;
constexpr std::int64_t kFramePresented = 3;
constexpr std::int64_t kPeakAnonymous = 4;
constexpr std::int64_t kPeakFileBacked = 5;
constexpr std::int64_t kFrameCpu = 6;
constexpr std::int64_t kFrameResident = 7;
// What a program that marks its own moments reports on the probe's pipe.
constexpr std::int64_t kMarkedPeak = 8;
constexpr std::int64_t kMarkedResident = 9;

// The child's time stamps are subtracted from a value read here, so the reporting side has to use
// the same clock. A monotonic clock is not moved by changes to the system time.
std::int64_t monotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

// The allocator setting run.sh starts the game with: large blocks in huge
// pages.
constexpr const char* kHugePages = "glibc.malloc.hugetlb=1";

// Callers end the prefix with "=" to match one variable exactly, or leave it out to match a whole
// family, as "GULPO_PROBE_" does.
bool startsWith(const char* entry, const char* prefix) {
  return std::strncmp(entry, prefix, std::strlen(prefix)) == 0;
}

// This process's environment, with the probe preloaded and told where to
// report, the allocator set as run.sh sets it, and the player's files (the
// data and cloud folders) in `home`.
std::vector<std::string> childEnvironment(int reportFd, const ChildProbe& probe,
                                          const std::string& home) {
  std::vector<std::string> env;
  std::string tunables = std::string("GLIBC_TUNABLES=") + kHugePages;
  for (char** e = environ; *e != nullptr; ++e) {
    // Variables that are set again below are left out of the copy, so the child does not get two
    // entries of one name. Dropping the whole GULPO_PROBE_ family also keeps a flag this process
    // inherited from switching on a report that `probe` did not ask for.
    if (startsWith(*e, "GLIBC_TUNABLES=")) {
      // Tunables are separated by colons, so an inherited "GLIBC_TUNABLES=a=1" becomes
      // "GLIBC_TUNABLES=a=1:glibc.malloc.hugetlb=1".
      tunables = std::string(*e) + ":" + kHugePages;
    } else if (!startsWith(*e, "LD_PRELOAD=") && !startsWith(*e, "GULPO_PROBE_") &&
               !startsWith(*e, "GULPO_DATA_DIR=") && !startsWith(*e, "XDG_DATA_HOME=")) {
      env.emplace_back(*e);
    }
  }
  env.push_back("XDG_DATA_HOME=" + home);
  env.push_back(tunables);
  env.push_back(std::string("LD_PRELOAD=") + GULPO_PROCESS_PROBE);
  // The number means the same in the child, since the pipe's writing end is inherited across the
  // spawn under its own number.
  env.push_back("GULPO_PROBE_FD=" + std::to_string(reportFd));
  env.push_back("GULPO_PROBE_FRAME=" + std::to_string(probe.frame));
  // These switches are set or absent; there is no value for off.
  if (probe.stopAtFrame) env.push_back("GULPO_PROBE_STOP_AT_FRAME=1");
  if (probe.everyFrame) env.push_back("GULPO_PROBE_EVERY_FRAME=1");
  if (probe.memoryParts) env.push_back("GULPO_PROBE_MEMORY_PARTS=1");
  return env;
}

// The result points into the strings' own buffers, so the strings must stay alive and unchanged
// while it is used. The closing null ends the list, as exec requires.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (std::string& s : strings) result.push_back(s.data());
  result.push_back(nullptr);
  return result;
}

// Reads the probe's reports until the child closes its end.
void readReports(int fd, std::int64_t start, ChildRun& run) {
  std::int64_t message[2];
  // A result other than 16 bytes ends the loop: 0 once the writing end is closed everywhere, -1 on
  // an error. Kinds not listed below are skipped.
  while (read(fd, message, sizeof message) == static_cast<ssize_t>(sizeof message)) {
    // Only the two presentation reports carry a time stamp, and only they use this. A start of
    // 5000000000 and a stamp of 5250000000 give 0.25 s.
    const double seconds = static_cast<double>(message[1] - start) / 1e9;
    if (message[0] == kFrameReached) {
      run.frameSeconds = seconds;
    } else if (message[0] == kFramePresented) {
      run.presentedSeconds.push_back(seconds);
    } else if (message[0] == kFrameCpu) {
      // CPU time is already a duration, so the start is not subtracted.
      run.presentedCpuSeconds.push_back(static_cast<double>(message[1]) / 1e9);
    } else if (message[0] == kFrameResident) {
      // Memory arrives in KiB: 51200 becomes 50 MiB.
      run.residentMiB.push_back(static_cast<double>(message[1]) / 1024);
    } else if (message[0] == kMarkedPeak) {
      run.markedPeakMiB.push_back(static_cast<double>(message[1]) / 1024);
    } else if (message[0] == kMarkedResident) {
      run.markedResidentMiB.push_back(static_cast<double>(message[1]) / 1024);
    } else if (message[0] == kPeakMemory) {
      run.peakMiB = static_cast<double>(message[1]) / 1024;
    } else if (message[0] == kPeakAnonymous) {
      run.peakAnonymousMiB = static_cast<double>(message[1]) / 1024;
    } else if (message[0] == kPeakFileBacked) {
      run.peakFileBackedMiB = static_cast<double>(message[1]) / 1024;
    }
  }
}

}  // namespace

PlayerHome::PlayerHome() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/gulpo-bench-XXXXXX";
  // mkdtemp writes the chosen name over the X's in place, so `pattern` then holds the real folder.
  // On failure path_ stays empty and the destructor has nothing to remove.
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

PlayerHome::~PlayerHome() {
  std::error_code error;
  // The error_code form keeps a failed removal from throwing out of the destructor.
  if (!path_.empty()) std::filesystem::remove_all(path_, error);
}

ChildRun runChild(const std::vector<std::string>& argv, const ChildProbe& probe,
                  const PlayerHome& home) {
  ChildRun run;
  int report[2] = {-1, -1};
  if (pipe(report) != 0) {
    run.error = "no pipe for the probe";
    return run;
  }
  // The reading end stays with this process; the child gets only the end it writes to.
  fcntl(report[0], F_SETFD, FD_CLOEXEC);
  std::vector<std::string> args = argv;
  std::vector<std::string> env = childEnvironment(report[1], probe, home.path());
  std::vector<char*> argp = pointers(args);
  std::vector<char*> envp = pointers(env);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // Taken as late as possible, so the measured time covers exec and library loading but not the
  // preparation above.
  const std::int64_t start = monotonicNanoseconds();
  const int spawned = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // This process's own copy of the writing end must go, or the read loop would never see the end
  // of the pipe and would wait forever.
  close(report[1]);
  if (spawned != 0) {
    close(report[0]);
    run.error = "cannot start " + argv[0];
    return run;
  }
  // Reading comes before waiting: a child that filled the pipe would block in its write, and
  // waiting for it first would hang both.
  readReports(report[0], start, run);
  close(report[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // The first failure found is the one reported. A bad exit comes first because its reports may be
  // incomplete. A frame that was not presented is an error only when the child was to stop at it;
  // otherwise frameSeconds just stays -1.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    run.error = argv[0] + " failed";
  } else if (probe.stopAtFrame && run.frameSeconds < 0) {
    run.error = argv[0] + " did not present frame " + std::to_string(probe.frame);
  } else if (run.peakMiB <= 0) {
    run.error = argv[0] + " reported no peak memory";
  } else {
    run.ok = true;
  }
  return run;
}
