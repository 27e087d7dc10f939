/*
 * Starts a program with a URL as its argument, through a replaceable opener. Callers go through
 * current(), which picks the installed opener or a built-in one that spawns the process.
 */
#include "platform/URLOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace {

URLOpener*& installed() {
  static URLOpener* opener = nullptr;
  return opener;
}

}  // namespace

// The child is reaped in the background so that it leaves no zombie process.
bool URLOpener::open(const std::string& program, const std::string& url) {
  if (program.empty()) return false;
  std::string name = program;
  std::string argument = url;
  // The argument array needs writable, null-terminated strings, hence the local copies.
  char* argv[] = {name.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, name.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  // The thread takes the pid by value because it outlives this call.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

URLOpener& URLOpener::current() {
  static URLOpener spawning;
  return installed() != nullptr ? *installed() : spawning;
}

// The pointer is only stored, so the opener must outlive its installation.
void URLOpener::install(URLOpener* opener) { installed() = opener; }
