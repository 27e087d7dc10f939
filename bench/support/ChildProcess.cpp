#include "bench/support/ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

extern char** environ;

namespace {

std::int64_t monotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

// This process's environment, plus the probe and where it reports.
std::vector<std::string> childEnvironment(int reportFd) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0) env.emplace_back(*e);
  }
  if (reportFd >= 0) {
    env.push_back(std::string("LD_PRELOAD=") + GULPO_FIRST_FRAME_PROBE);
    env.push_back("GULPO_FIRST_FRAME_FD=" + std::to_string(reportFd));
  }
  return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (std::string& s : strings) result.push_back(s.data());
  result.push_back(nullptr);
  return result;
}

}  // namespace

ChildRun runChild(const std::vector<std::string>& argv, bool probeFirstFrame) {
  ChildRun run;
  int report[2] = {-1, -1};
  if (probeFirstFrame && pipe(report) != 0) {
    run.error = "no pipe for the probe";
    return run;
  }
  if (probeFirstFrame) fcntl(report[0], F_SETFD, FD_CLOEXEC);
  std::vector<std::string> args = argv;
  std::vector<std::string> env = childEnvironment(report[1]);
  std::vector<char*> argp = pointers(args);
  std::vector<char*> envp = pointers(env);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const std::int64_t start = monotonicNanoseconds();
  const int spawned = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (probeFirstFrame) close(report[1]);
  if (spawned != 0) {
    if (probeFirstFrame) close(report[0]);
    run.error = "cannot start " + argv[0];
    return run;
  }
  std::int64_t presented = 0;
  const bool reported = probeFirstFrame && read(report[0], &presented, sizeof presented) ==
                                               static_cast<ssize_t>(sizeof presented);
  if (probeFirstFrame) close(report[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024;  // ru_maxrss is in KiB
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    run.error = argv[0] + " failed";
    return run;
  }
  if (probeFirstFrame && !reported) {
    run.error = argv[0] + " presented no frame";
    return run;
  }
  if (reported) run.firstFrameSeconds = static_cast<double>(presented - start) / 1e9;
  run.ok = true;
  return run;
}
