/*
 * Resolves the data folder and the executable's folder, and creates folder chains. A file name
 * passes through dataFile to dataDir, which asks chosenDataDir for the path and then makeDirs to
 * create it. The override is shared state behind one mutex, and is looked up afresh on every call.
 */
#include "platform/Paths.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Log.h"

namespace Paths {

namespace {

std::mutex& pathMutex() {
  static std::mutex m;
  return m;
}

std::string& overrideDir() {
  static std::string dir;
  return dir;
}

std::string nonEmptyEnv(const char* name) {
  const char* v = std::getenv(name);
  return (v != nullptr && *v != '\0') ? std::string(v) : std::string();
}

std::string defaultDataDir() {
  std::string dir = nonEmptyEnv("GULPO_DATA_DIR");
  if (!dir.empty()) {
    return dir;
  }
  std::string xdg = nonEmptyEnv("XDG_DATA_HOME");
  if (!xdg.empty()) {
    return xdg + "/gulpo";
  }
  const std::string home = nonEmptyEnv("HOME");
  // Without a usable HOME the result is "./.local/share/gulpo", relative to the working directory.
  return (home.empty() ? std::string(".") : home) + "/.local/share/gulpo";
}

}  // namespace

void setDataDir(const std::string& dir) {
  std::lock_guard<std::mutex> lock(pathMutex());
  overrideDir() = dir;
}

std::string chosenDataDir() {
  std::lock_guard<std::mutex> lock(pathMutex());
  return overrideDir().empty() ? defaultDataDir() : overrideDir();
}

std::string dataDir() {
  const std::string dir = chosenDataDir();
  // A failure is logged and the path is still returned, so callers find out when they open a file
  // there.
  if (!makeDirs(dir)) {
    Log::error("cannot create the data folder " + dir);
  }
  return dir;
}

std::string dataFile(const std::string& name) { return dataDir() + "/" + name; }

std::string executableDir() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) {
    return ".";
  }
  // readlink writes no terminating NUL, hence the explicit length.
  std::string path(buf, static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool makeDirs(const std::string& dir, unsigned mode) {
  if (dir.empty()) {
    return false;
  }
  // Starts at 1 so that a leading slash yields no empty part: "/a/b" creates "/a", then "/a/b".
  for (size_t pos = 1; pos <= dir.size(); ++pos) {
    if (pos == dir.size() || dir[pos] == '/') {
      std::string part = dir.substr(0, pos);
      if (mkdir(part.c_str(), mode) != 0 && errno != EEXIST) {
        return false;
      }
    }
  }
  // EEXIST also comes back for a plain file of that name, so the final stat decides.
  struct stat st;
  return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace Paths
